// The river builder's whole run on small inputs: the first line holds settings ("--flag value"
// pairs, after the word "screen" for screen points), the rest the points, over a small fixed
// height texture. Any input either
// fails with a message or gives outputs whose every number is finite and within the limits.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "PointsFile.h"
#include "RiverBuild.h"
#include "platform/core/Log.h"

namespace {

// Sample values are tenths from 0 to 1 with both ends reached: x = 3, y = 0 gives 21 % 11 = 10, so
// 1.0, and x = 0, y = 0 gives 0. The 12 × 9 size stays under the side limit of 16 in SmallLimits.
std::shared_ptr<Texture2D> Height() {
    auto texture = std::make_shared<Texture2D>(12, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            texture->SetPixel(x, y, glm::vec4(static_cast<float>((x * 7 + y * 3) % 11) / 10.0f, 0, 0, 1));
    return texture;
}

// Small enough that each run takes milliseconds.
BuildLimits SmallLimits() {
    BuildLimits limits;
    limits.maxTextureSide = 16;
    limits.maxGridSide = 48;
    limits.maxGridVertices = 2500;
    limits.maxAmountRadio = 12;
    limits.maxPoints = 24;
    limits.maxSamples = 200;
    limits.maxCarvingTests = 20000;
    limits.maxMagnitude = 1.0e4f;
    limits.maxDerivedMagnitude = 1.0e5f;
    return limits;
}

// Tests the numbers of position, texture and normal lines and skips the rest, such as faces. A NaN
// also breaks the check, since it compares false with everything.
void CheckBounded(const std::string& obj, float bound) {
    std::istringstream lines(obj);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("v ", 0) != 0 && line.rfind("vt ", 0) != 0 && line.rfind("vn ", 0) != 0)
            continue;
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        // Fields are read as words and converted by strtof because it understands "nan" and "inf";
        // reading floats from the stream would stop at them and let them pass.
        while (fields >> word)
            FUZZ_CHECK(std::abs(std::strtof(word.c_str(), nullptr)) <= bound);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::shared_ptr<Texture2D> height = Height();
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    Log::Clear();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string flags = input.substr(0, newline);
    // Without a newline the whole input is settings. The test is needed because npos + 1 wraps to
    // 0, which would hand the same text over as points too.
    const std::string points = newline == std::string::npos ? std::string() : input.substr(newline + 1);

    std::vector<std::string> args = {"--height", "h.png", "--points", "p.txt", "--out", "out"};
    std::istringstream words(flags);
    bool screen = false;
    for (std::string word; words >> word;) {
        // The word counts only while args holds just the six fixed entries above, so changing that
        // list means changing this number. After the first flag, "screen" is passed on as an
        // ordinary argument.
        if (args.size() == 6 && word == "screen")
            screen = true;
        else
            args.push_back(word);
    }
    std::string error;
    const std::optional<BuilderOptions> options = BuilderOptions::Parse(args, error);
    if (!options)
        return 0;
    const BuildLimits limits = SmallLimits();
    RiverInputs inputs;
    inputs.height = height;
    inputs.screenPoints = screen;
    const auto parsed = ParsePoints(points, "p.txt", screen ? 2 : 3, limits, error);
    if (!parsed)
        return 0;
    inputs.points = *parsed;
    const std::optional<RiverBuildResult> result = BuildRiver(*options, inputs, limits, error);
    if (!result) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const std::map<std::string, std::string> files = EncodeRiverOutputs(*result, error);
    FUZZ_CHECK(!files.empty());
    // Output is held to the derived bound, 1e5, not the 1e4 set for maxMagnitude.
    CheckBounded(files.at("river.obj"), limits.maxDerivedMagnitude);
    for (float h : result->heights.values())
        FUZZ_CHECK(h >= 0.0f && h <= 1.0f);
    return 0;
}
