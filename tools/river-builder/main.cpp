// Builds a river on a map from a height texture and a path of control points, and writes the
// river mesh, the carved heightmap and a preview image.
#include <iostream>
#include <string>
#include <vector>

#include "BuilderOptions.h"
#include "HeightmapPng.h"
#include "ObjWriter.h"
#include "OutputFolder.h"
#include "RiverBuild.h"
#include "platform/core/Log.h"

namespace {

int Fail(const std::string& message) {
    std::cerr << "river-builder: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args.front() == "--help") {
        std::cout << BuilderOptions::Usage();
        return args.empty() ? 2 : 0;
    }
    Log::SetEcho(true);

    std::string error;
    const std::optional<BuilderOptions> options = BuilderOptions::Parse(args, error);
    if (!options)
        return Fail(error + "\n" + BuilderOptions::Usage());
    const std::optional<RiverBuildResult> result = BuildRiver(*options, error);
    if (!result)
        return Fail(error);

    OutputFolder out(options->outDir);
    if (!out.Open(error))
        return Fail(error);
    const std::string obj = out.Stage("river.obj").string();
    const std::string mtl = result->material ? out.Stage("river.mtl").string() : std::string();
    if (!WriteObj(obj, result->river, result->material.get(), mtl))
        return Fail("cannot write " + obj);
    if (!WriteHeightmapPng(out.Stage("heightmap.png").string(), result->heights, error))
        return Fail(error);
    const std::string preview = out.Stage("preview.png").string();
    if (!result->preview.SavePNG(preview))
        return Fail("cannot write " + preview);
    if (!out.Commit(error))
        return Fail(error);

    std::cout << "river-builder: " << result->river.vertices.size() << " vertices, "
              << result->river.triangles.size() / 3 << " faces, heightmap " << result->heights.columns()
              << " x " << result->heights.rows() << " in " << options->outDir << "\n";
    return 0;
}
