#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "platform/render/Texture2D.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string errors;
};

// A scratch folder with a 32 × 32 height texture (red = 0.5) and a square path of four points.
class RiverBuilderTool : public ::testing::Test {
protected:
    RiverBuilderTool() {
        dir = fs::temp_directory_path() / ("river-builder-test-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Texture2D height(32, 32, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
        EXPECT_TRUE(height.SavePNG((dir / "height.png").string()));
        Write("points.txt", "2 0 2\n20 0 2\n\n20 0 20\n2 0 20\n");
        out = dir / "out";
    }
    ~RiverBuilderTool() override { fs::remove_all(dir); }

    void Write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    RunResult Run(const std::vector<std::string>& args) const {
        std::string command = std::string("'") + RIVER_BUILDER_EXE + "'";
        for (const std::string& a : args)
            command += " '" + a + "'";
        command += " 2>'" + Path("stderr.txt") + "' >/dev/null";
        RunResult result;
        const int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(dir / "stderr.txt");
        result.errors.assign(std::istreambuf_iterator<char>(in), {});
        return result;
    }

    std::vector<std::string> Args(const std::string& points = "points.txt") const {
        return {"--height",
                Path("height.png"),
                "--points",
                Path(points),
                "--out",
                out.string(),
                "--x-size",
                "31",
                "--y-size",
                "31",
                "--offset-between-vert",
                "1,1",
                "--repeat-length",
                "4",
                "--max-terrain-height",
                "20"};
    }

    // Hidden entries of the scratch folder: what a run would leave of its staging.
    std::vector<std::string> Hidden() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.front() == '.')
                names.push_back(name);
        }
        return names;
    }

    fs::path dir;
    fs::path out;
};

struct ObjCounts {
    int vertices = 0, uvs = 0, normals = 0, faces = 0;
    bool indicesInRange = true;
};

ObjCounts ReadObj(const fs::path& path) {
    ObjCounts counts;
    std::vector<int> indices;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "v")
            ++counts.vertices;
        if (kind == "vt")
            ++counts.uvs;
        if (kind == "vn")
            ++counts.normals;
        if (kind != "f")
            continue;
        ++counts.faces;
        std::string corner;
        int cornerCount = 0;
        while (fields >> corner) {
            ++cornerCount;
            int v = 0, t = 0, n = 0;
            if (std::sscanf(corner.c_str(), "%d/%d/%d", &v, &t, &n) != 3)
                counts.indicesInRange = false;
            indices.insert(indices.end(), {v, t, n});
        }
        if (cornerCount != 3)
            counts.indicesInRange = false;
    }
    for (int i : indices)
        counts.indicesInRange = counts.indicesInRange && i >= 1 && i <= counts.vertices;
    return counts;
}

TEST_F(RiverBuilderTool, WritesTheRiverHeightmapAndPreview) {
    const RunResult run = Run(Args());
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    // Four points, three samples a span: 9 samples, 18 vertices, 16 faces.
    const ObjCounts obj = ReadObj(out / "river.obj");
    EXPECT_EQ(obj.vertices, 18);
    EXPECT_EQ(obj.uvs, 18);
    EXPECT_EQ(obj.normals, 18);
    EXPECT_EQ(obj.faces, 16);
    EXPECT_TRUE(obj.indicesInRange);

    int w = 0, h = 0, channels = 0;
    const std::string heightmapPath = (out / "heightmap.png").string();
    EXPECT_TRUE(stbi_is_16_bit(heightmapPath.c_str()));
    stbi_us* heights = stbi_load_16(heightmapPath.c_str(), &w, &h, &channels, 1);
    ASSERT_NE(heights, nullptr);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    // Image rows run top down: row 31 - z. Inside the square (2 ≤ x, z < 20) the bed is cut to 0.
    auto at = [&](int x, int z) { return heights[(31 - z) * 32 + x]; };
    EXPECT_EQ(at(2, 2), 0);
    EXPECT_EQ(at(19, 19), 0);
    EXPECT_EQ(at(20, 10), 32896);  // 0.5 of the 16-bit range, as read from the 8-bit texture (128/255)
    EXPECT_EQ(at(1, 10), 32896);
    stbi_image_free(heights);

    std::shared_ptr<Texture2D> preview = Texture2D::Load((out / "preview.png").string());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width(), 32);
    EXPECT_EQ(preview->height(), 32);
    EXPECT_TRUE(Hidden().empty());
}

TEST_F(RiverBuilderTool, MaterialGoesIntoAnMtlFile) {
    std::vector<std::string> args = Args();
    args.insert(args.end(), {"--river-mat", "0.1,0.2,0.9"});
    ASSERT_EQ(Run(args).exitCode, 0);
    std::ifstream obj(out / "river.obj");
    const std::string text((std::istreambuf_iterator<char>(obj)), {});
    EXPECT_NE(text.find("mtllib river.mtl"), std::string::npos);
    EXPECT_TRUE(fs::exists(out / "river.mtl"));
}

TEST_F(RiverBuilderTool, ScreenPointsArePickedOntoTheGrid) {
    // Pixels of the 32 × 32 preview, origin top left: columns 4 and 24 on row 15 (z = 16).
    Write("screen.txt", "4.5 15.5\n24.5 15.5\n");
    std::vector<std::string> args = Args();
    args[2] = "--screen-points";
    args[3] = Path("screen.txt");
    const RunResult run = Run(args);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadObj(out / "river.obj").vertices, 6);
    // The grid stands at 128/255 × 20; the water lies 0.3 below the picked points. The river runs
    // along +x, so each pair of banks straddles z = 16.
    std::ifstream in(out / "river.obj");
    std::vector<glm::vec3> v;
    std::string line;
    while (std::getline(in, line)) {
        glm::vec3 p;
        if (std::sscanf(line.c_str(), "v %f %f %f", &p.x, &p.y, &p.z) == 3)
            v.push_back(p);
    }
    ASSERT_EQ(v.size(), 6u);
    for (std::size_t i = 0; i < v.size(); i += 2) {
        EXPECT_NEAR(v[i].y, 20.0f * 128.0f / 255.0f - 0.3f, 1e-3f);
        EXPECT_NEAR(0.5f * (v[i].z + v[i + 1].z), 16.0f, 1e-3f);
    }
    EXPECT_NEAR(v[5].x, 24.0f, 1e-3f);  // the last sample is the second picked point
}

struct BadInput {
    const char* name;
    std::string pointsText;                          // written to bad.txt, used as the points file
    std::vector<std::pair<int, std::string>> edits;  // argument index → new value
    std::vector<std::string> extra;                  // appended arguments
    const char* message;                             // expected in the error output
};

class RiverBuilderBadInput : public RiverBuilderTool, public ::testing::WithParamInterface<BadInput> {};

TEST_P(RiverBuilderBadInput, FailsClearlyAndWritesNothing) {
    const BadInput& c = GetParam();
    Write("bad.txt", c.pointsText);
    Write("garbage.png", "not an image");
    Write("offgrid.txt", "4.5 15.5\n500 15.5\n");
    std::vector<std::string> args = Args("bad.txt");
    for (const auto& [index, value] : c.edits) {
        if (index < 0) {
            args.erase(args.end() + index, args.end());
        } else {
            // "@name" stands for a file of the scratch folder.
            args[static_cast<std::size_t>(index)] = value.front() == '@' ? Path(value.substr(1)) : value;
        }
    }
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    fs::create_directories(out);

    const RunResult run = Run(args);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_TRUE(Hidden().empty());
}

const std::string kGood = "2 0 2\n20 0 2\n20 0 20\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, RiverBuilderBadInput,
    ::testing::Values(
        BadInput{"MissingHeight", kGood, {{1, "/nonexistent/height.png"}}, {}, "height texture"},
        BadInput{"UnreadableHeight", kGood, {{1, "@garbage.png"}}, {}, "height texture"},
        BadInput{"MissingPoints", kGood, {{3, "/nonexistent/points.txt"}}, {}, "points file"},
        BadInput{"MalformedLine", "2 0 2\n20 zero 2\n20 0 20\n", {}, {}, "bad.txt:2"},
        BadInput{"ExtraNumber", "2 0 2 7\n20 0 2\n", {}, {}, "bad.txt:1"},
        BadInput{"OnePoint", "2 0 2\n", {}, {}, "at least two"},
        BadInput{"NoPoints", "", {}, {}, "at least two"},
        BadInput{"ZeroRepeatLength", kGood, {{13, "0"}}, {}, "--repeat-length"},
        BadInput{"NegativeRepeatLength", kGood, {{13, "-2"}}, {}, "--repeat-length"},
        BadInput{"DefaultRepeatLength", kGood, {{-4, ""}}, {}, "--repeat-length"},
        BadInput{"UnknownFlag", kGood, {}, {"--river-width", "3"}, "unknown argument"},
        BadInput{"BadNumber", kGood, {}, {"--amount-radio", "three"}, "--amount-radio"},
        BadInput{"ScreenPointOffTheGrid",
                 "",
                 {{2, "--screen-points"}, {3, "@offgrid.txt"}},
                 {},
                 "misses the preview grid"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.name; });

}  // namespace
