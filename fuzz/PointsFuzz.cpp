// The points parser: any text either fails with a message naming the line, or gives points
// that are all finite and within the limits.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "PointsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int dimensions = data[0] % 2 == 0 ? 3 : 2;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    BuildLimits limits;
    limits.maxPoints = 64;
    std::string error;
    const auto points = ParsePoints(text, "fuzz.txt", dimensions, limits, error);
    if (!points) {
        FUZZ_CHECK(error.rfind("fuzz.txt:", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(points->size() <= limits.maxPoints);
    for (const glm::vec3& p : *points) {
        for (int i = 0; i < 3; ++i)
            FUZZ_CHECK(std::isfinite(p[i]) && std::abs(p[i]) <= limits.maxMagnitude);
        if (dimensions == 2)
            FUZZ_CHECK(p.z == 0.0f);
    }
    return 0;
}
