// Builds a river on a map from a height texture and a path of control points, and writes the
// river mesh, the carved heightmap and a preview image.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "BuilderOptions.h"
#include "OutputFolder.h"
#include "RiverBuild.h"
#include "platform/core/Log.h"

namespace {

// Returns the exit code 1, so callers can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "river-builder: " << message << "\n";
    return 1;
}

int Run(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<BuilderOptions> options = BuilderOptions::Parse(args, error);
    if (!options)
        return Fail(error + "\n" + BuilderOptions::Usage());
    // The output folder is checked before the work, so a refused one costs nothing.
    OutputFolder out(
        options->outDir, RiverOutputNames(),
        {options->heightPath, options->pointsPath.empty() ? options->screenPointsPath : options->pointsPath});
    if (!out.Open(error))
        return Fail(error + "; nothing was written");
    const BuildLimits limits;
    const std::optional<RiverInputs> inputs = ReadRiverInputs(*options, limits, error);
    if (!inputs)
        return Fail(error);
    const std::optional<RiverBuildResult> result = BuildRiver(*options, *inputs, limits, error);
    if (!result)
        return Fail(error);
    const std::map<std::string, std::string> files = EncodeRiverOutputs(*result, error);
    if (files.empty())
        return Fail(error);
    for (const auto& [name, bytes] : files) {
        if (!out.Write(name, bytes, error))
            return Fail(error + "; '" + options->outDir + "' is unchanged");
    }
    if (!out.Commit(error))
        return Fail(error);

    std::cout << "river-builder: " << result->river.vertices.size() << " vertices, "
              << result->river.triangles.size() / 3 << " faces, heightmap " << result->heights.columns()
              << " x " << result->heights.rows() << " in " << options->outDir << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Running without arguments prints the usage as well, but exits with 2 so that scripts see a
    // failure; --help is recognised here only as the first argument.
    if (args.empty() || args.front() == "--help") {
        std::cout << BuilderOptions::Usage();
        return args.empty() ? 2 : 0;
    }
    Log::SetEcho(true);
    try {
        return Run(args);
    } catch (const std::bad_alloc&) {
        // Run's locals are already destroyed at this point, so a staging folder that was open has
        // been cleaned up.
        return Fail("out of memory; use a smaller height texture, grid or path");
    }
}
