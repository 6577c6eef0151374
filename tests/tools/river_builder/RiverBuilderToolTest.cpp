/*
 * Runs the river builder as a separate process and judges it by its exit code, its error output
 * and the files it leaves. The fixture owns a scratch folder with good inputs, and a test adds its
 * own files, takes the argument list from Args, changes it by position or appends to it, and calls
 * Run. Good runs are then checked through the OBJ, heightmap and preview. Refused or failed runs
 * are checked by comparing folder snapshots from before and after, or by finding the output folder
 * empty. Two tables of cases feed the refusals, one for folders and one for bad input.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "HeightmapPng.h"
#include "platform/render/Texture2D.h"

namespace fs = std::filesystem;

namespace {

// An exit code of -1 stands for a run that did not exit by itself, such as one ended by a signal.
struct RunResult {
    int exitCode = -1;
    std::string errors;
};

// A scratch folder with a 32 × 32 height texture (red = 0.5) and a square path of four points.
class RiverBuilderTool : public ::testing::Test {
protected:
    RiverBuilderTool() {
        // The process id and the test name keep tests that run side by side apart. The name of a
        // parameterised test holds a slash, so the folder can be two levels deep, which
        // create_directories allows for.
        dir = fs::temp_directory_path() / ("river-builder-test-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // 32 samples a side match the 31 cells that Args asks for, since 31 cells have 32 grid
        // points.
        Texture2D height(32, 32, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
        EXPECT_TRUE(height.SavePNG((dir / "height.png").string()));
        // The blank line belongs to the input: the first test counts four points, so it must be
        // skipped.
        Write("points.txt", "2 0 2\n20 0 2\n\n20 0 20\n2 0 20\n");
        // Just the path is set; the folder is not made here, so runs also have to cope with an
        // output folder that does not exist yet.
        out = dir / "out";
    }
    ~RiverBuilderTool() override { fs::remove_all(dir); }

    // The name may lead into a subfolder, but that folder must exist already, as a file stream
    // does not create it.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // `shell` runs first in the same shell (limits for the run).
    RunResult Run(const std::vector<std::string>& args, const std::string& shell = "") const {
        // With exec the builder takes the place of the shell, so limits set by the prefix hold for
        // it and the status is its own. The prefix must bring its own separator, as in "ulimit -t
        // 10; ".
        std::string command = shell + "exec '" + RIVER_BUILDER_EXE + "'";
        // The quotes keep spaces and empty arguments whole. An argument must not contain a single
        // quote, which would end the quoting early.
        for (const std::string& a : args)
            command += " '" + a + "'";
        // The error output lands in the scratch folder itself, so tests that compare snapshots
        // have to take stderr.txt out first.
        command += " 2>'" + Path("stderr.txt") + "' >/dev/null";
        RunResult result;
        const int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(dir / "stderr.txt");
        result.errors.assign(std::istreambuf_iterator<char>(in), {});
        return result;
    }

    // Tests change this list by position: 1 is the height texture, 2 and 3 the points flag and its
    // file, 5 the output folder, 13 the repeat length. The last four entries are the repeat length
    // and terrain height with their flags. Moving an entry means changing those tests too. The
    // paths are read at the call, so a test that changes out must do it first.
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

    // Hidden entries of the scratch and output folders: what a run would leave of its staging.
    std::vector<std::string> Hidden() const {
        std::vector<std::string> names;
        for (const fs::path& folder : {dir, out}) {
            // With an error code a folder that cannot be opened, such as an output folder that was
            // not made, counts as empty instead of throwing.
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder, ec)) {
                const std::string name = entry.path().filename().string();
                if (name.front() == '.')
                    names.push_back(name);
            }
        }
        return names;
    }

    fs::path dir;
    fs::path out;
};

// The numbers of every "v", "vt" and "vn" line of an OBJ file, as read back by a parser.
std::vector<float> ObjNumbers(const fs::path& path, const std::string& kind) {
    std::vector<float> numbers;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        // The whole first word is compared, so asking for "v" does not pick up "vt" or "vn" lines.
        if (word != kind)
            continue;
        // Read as words and turned into numbers by strtof, which accepts "nan" and "inf". Reading
        // floats straight from the stream would stop there and hide the very values a test looks
        // for.
        while (fields >> word)
            numbers.push_back(std::strtof(word.c_str(), nullptr));
    }
    return numbers;
}

// indicesInRange also turns false for a corner that is not written as v/t/n and for a face that is
// not a triangle.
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
    // Checked after the whole file is read, when the vertex count is final. OBJ indices start at
    // 1. Texture and normal indices are held to the vertex count too, so this fits files with as
    // many of each, which the caller checks apart.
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
    // Nine samples leave eight gaps, and each gap is a quad between the two banks, so two
    // triangles.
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
    // The far edge is open: 19 is still carved while 20, checked next, keeps its height.
    EXPECT_EQ(at(19, 19), 0);
    // One 8-bit step is 65535 / 255 = 257 of the 16-bit range, and 128 × 257 = 32896.
    EXPECT_EQ(at(20, 10), 32896);  // 0.5 of the 16-bit range, as read from the 8-bit texture (128/255)
    EXPECT_EQ(at(1, 10), 32896);
    stbi_image_free(heights);

    std::shared_ptr<Texture2D> preview = Texture2D::Load((out / "preview.png").string());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width(), 32);
    EXPECT_EQ(preview->height(), 32);
    EXPECT_TRUE(Hidden().empty());
}

TEST_F(RiverBuilderTool, EveryWrittenNumberIsFinite) {
    std::vector<std::string> args = Args();
    args.insert(args.end(), {"--max-river-width", "3"});
    ASSERT_EQ(Run(args).exitCode, 0);
    for (const char* kind : {"v", "vt", "vn"}) {
        const std::vector<float> numbers = ObjNumbers(out / "river.obj", kind);
        // Without this an OBJ lacking such lines would pass, as the loop would have nothing to
        // check.
        ASSERT_FALSE(numbers.empty()) << kind;
        for (float f : numbers)
            EXPECT_TRUE(std::isfinite(f)) << kind;
    }
    const std::vector<float> normals = ObjNumbers(out / "river.obj", "vn");
    for (std::size_t i = 0; i + 2 < normals.size(); i += 3)
        EXPECT_NEAR(glm::length(glm::vec3(normals[i], normals[i + 1], normals[i + 2])), 1.0f, 1e-4f);
}

// Points far out cost no more work than near ones: only what lies on the preview is drawn.
// (Walking these segments pixel by pixel took half a minute.) The texture repeats once every 100
// units: once a unit, this river's 24 million repeats are more than a texture coordinate holds.
TEST_F(RiverBuilderTool, FarPointsCostNoMoreThanNearOnes) {
    std::string far;
    // The first four points are (-1e6, -1e6), (1e6, -1e6), (-1e6, 1e6) and (1e6, 1e6) in x and z,
    // so each span crosses the full width and passes far beyond the preview on both sides.
    for (int i = 0; i < 12; ++i)
        far += std::string(i % 2 ? "1000000" : "-1000000") + " 0 " + ((i / 2) % 2 ? "1000000" : "-1000000") +
               "\n";
    Write("far.txt", far);
    // The prefix allows ten seconds of processor time. A run that needs more is ended by a signal,
    // which Run reports as -1, so slowness shows up as a failed exit code.
    const RunResult run = Run({"--height", Path("height.png"), "--points", Path("far.txt"), "--out",
                               out.string(), "--repeat-length", "100"},
                              "ulimit -t 10; ");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

// 64 neighbouring 16-bit heights inside one 8-bit step come out as 64 heights, not one.
TEST_F(RiverBuilderTool, SixteenBitHeightsKeepTheirDepth) {
    Grid<float> heights(64, 64, 0.0f);
    // Column 0 holds 32768 and column 63 holds 32831. Divided by 257, all of these round to 128,
    // so one pass through 8 bits would make them equal.
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column)
            heights(row, column) = static_cast<float>(32768 + column) / 65535.0f;
    std::string error;
    const std::string png = HeightmapPng(heights, error);
    ASSERT_FALSE(png.empty()) << error;
    std::ofstream(dir / "deep.png", std::ios::binary) << png;
    // A short river in the corner, so that the carving stays away from the row in the middle that
    // is read back.
    Write("corner.txt", "0 0 0\n1 0 0\n");
    std::vector<std::string> args = Args("corner.txt");
    args[1] = Path("deep.png");
    args.insert(args.end(), {"--x-size", "63", "--y-size", "63"});
    const RunResult run = Run(args);
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    int w = 0, h = 0, channels = 0;
    stbi_us* read = stbi_load_16((out / "heightmap.png").string().c_str(), &w, &h, &channels, 1);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(w, 64);
    std::set<int> distinct;
    for (int column = 0; column < 64; ++column) {
        EXPECT_EQ(read[32 * 64 + column], 32768 + column);
        // The set tells two faults apart: a constant shift fails the comparison above but still
        // leaves 64 distinct values, while lost depth leaves fewer.
        distinct.insert(read[32 * 64 + column]);
    }
    EXPECT_EQ(distinct.size(), 64u);
    stbi_image_free(read);
}

// A loop drawn across the middle of the preview carves the middle of the heightmap and shows in
// the middle of the preview, whatever the grid's size and spacing and the texture's size.
TEST_F(RiverBuilderTool, PreviewRiverAndCarvingShareOneMapping) {
    // The extent is cells times spacing, such as 40 × 2.5 = 100 by 20 × 3 = 60 for "coarse", and
    // the preview has one pixel more than cells on each axis, 41 by 21. Both have to be changed
    // along with the settings.
    struct Scale {
        const char* name;
        int texWidth, texHeight;
        std::vector<std::string> settings;  // empty: the builder's defaults (100 cells of 0.1)
        glm::vec2 extent;                   // the preview grid's world size
        glm::ivec2 previewSize;
    };
    const Scale scales[] = {
        {"defaults", 64, 64, {}, {10.0f, 10.0f}, {101, 101}},
        {"coarse",
         48,
         32,
         {"--x-size", "40", "--y-size", "20", "--offset-between-vert", "2.5,3"},
         {100, 60},
         {41, 21}},
        {"fine",
         40,
         80,
         {"--x-size", "160", "--y-size", "120", "--offset-between-vert", "0.05,0.2"},
         {8, 24},
         {161, 121}},
    };
    for (const Scale& scale : scales) {
        SCOPED_TRACE(scale.name);
        Texture2D height(scale.texWidth, scale.texHeight, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
        ASSERT_TRUE(height.SavePNG(Path("scaled.png")));
        // A square loop from 30 % to 70 % of the grid on both axes.
        std::ostringstream loop;
        // The fifth point repeats the first and closes the loop. For "coarse" it runs from 30 to
        // 70 in x and from 18 to 42 in z.
        for (glm::vec2 f : {glm::vec2(0.3f, 0.3f), glm::vec2(0.7f, 0.3f), glm::vec2(0.7f, 0.7f),
                            glm::vec2(0.3f, 0.7f), glm::vec2(0.3f, 0.3f)})
            loop << f.x * scale.extent.x << " 0 " << f.y * scale.extent.y << "\n";
        Write("loop.txt", loop.str());
        // Args is not used here, because it always sets a grid and the "defaults" case has to
        // leave the grid flags out.
        std::vector<std::string> args = {"--height", Path("scaled.png"), "--points",        Path("loop.txt"),
                                         "--out",    out.string(),       "--repeat-length", "1"};
        args.insert(args.end(), scale.settings.begin(), scale.settings.end());
        const RunResult run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.errors;

        // The carved samples fill the middle: from 30 % to 70 % of the heightmap on both axes.
        int w = 0, h = 0, channels = 0;
        stbi_us* carved = stbi_load_16((out / "heightmap.png").string().c_str(), &w, &h, &channels, 1);
        ASSERT_NE(carved, nullptr);
        // The bounds start inside out, so the first carved sample sets both. If nothing was carved
        // they stay at 1 and 0, and the checks below fail.
        glm::vec2 lo(1.0f), hi(0.0f);
        for (int z = 0; z < h; ++z) {
            for (int x = 0; x < w; ++x) {
                if (carved[(h - 1 - z) * w + x] != 0)
                    continue;
                // Divided by the size less one, so the last sample stands at exactly 1. The row is
                // flipped above because row 0 of the image has the largest z.
                const glm::vec2 at(static_cast<float>(x) / static_cast<float>(w - 1),
                                   static_cast<float>(z) / static_cast<float>(h - 1));
                lo = glm::min(lo, at);
                hi = glm::max(hi, at);
            }
        }
        stbi_image_free(carved);
        // A carved edge can only fall on a sample, so it may miss the line of the loop by one
        // sample's distance.
        const float sample = 1.0f / static_cast<float>(w - 1);
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_NEAR(lo[axis], 0.3f, sample + 1e-4f) << axis;
            EXPECT_NEAR(hi[axis], 0.7f, sample + 1e-4f) << axis;
        }

        // The river lies over the loop: its vertices keep within the grid, centred on the middle.
        const std::vector<float> v = ObjNumbers(out / "river.obj", "v");
        // The loop is symmetric about the middle of the grid, so the mean of its bank vertices
        // should lie there, give or take a tenth of the grid.
        glm::vec2 sum(0.0f);
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            EXPECT_GE(v[i], 0.0f);
            EXPECT_LE(v[i], scale.extent.x);
            sum += glm::vec2(v[i], v[i + 2]);
        }
        const glm::vec2 centre = sum / static_cast<float>(v.size() / 3);
        EXPECT_NEAR(centre.x / scale.extent.x, 0.5f, 0.1f);
        EXPECT_NEAR(centre.y / scale.extent.y, 0.5f, 0.1f);

        // The preview draws the loop through its corners and leaves the middle and the far corner bare.
        std::shared_ptr<Texture2D> preview = Texture2D::Load((out / "preview.png").string());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->width(), scale.previewSize.x);
        EXPECT_EQ(preview->height(), scale.previewSize.y);
        // The ground's own grey, or something drawn over it within a pixel of (fx, fz).
        auto drawnNear = [&](float fx, float fz) {
            // Fractions become pixels through the size less one: 0.3 of a 101 pixel width is
            // column 30.
            const int cx = static_cast<int>(std::lround(fx * static_cast<float>(preview->width() - 1)));
            const int cz = static_cast<int>(std::lround(fz * static_cast<float>(preview->height() - 1)));
            // One pixel of slack takes up the rounding of the line. The points asked for must lie
            // at least a pixel inside the image: for "coarse" 0.95 of 21 rows is row 19, so row 20
            // is the last one touched.
            for (int dz = -1; dz <= 1; ++dz) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const glm::vec4 c = preview->GetPixel(cx + dx, cz + dz);
                    if (glm::length(glm::vec3(c) - glm::vec3(128.0f / 255.0f)) > 0.05f)
                        return true;
                }
            }
            return false;
        };
        // The loop is drawn as a line and not filled, so its middle keeps the colour of the ground
        // even though the heightmap is carved there.
        EXPECT_FALSE(drawnNear(0.5f, 0.5f));
        EXPECT_FALSE(drawnNear(0.05f, 0.95f));
        for (glm::vec2 corner :
             {glm::vec2(0.3f, 0.3f), glm::vec2(0.7f, 0.3f), glm::vec2(0.7f, 0.7f), glm::vec2(0.3f, 0.7f)})
            EXPECT_TRUE(drawnNear(corner.x, corner.y)) << corner.x << ", " << corner.y;
    }
}

// What a folder holds, recursively: each entry's kind and a hash of its bytes or its link target.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Two snapshots are equal when names, kinds, contents and link targets are. Times and
    // permissions are not recorded. The hashes are meant for comparison within one test program,
    // not for storing.
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.lexically_relative(root).string();
        // This status does not follow links, so a link is recorded as a link, even a dangling one,
        // and what it points to is not read in its place.
        const fs::file_status status = fs::symlink_status(p);
        if (fs::is_symlink(status)) {
            entries[name] = "link " + fs::read_symlink(p).string();
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(p, std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            entries[name] = "file of " + std::to_string(bytes.size()) + " bytes, hash " +
                            std::to_string(std::hash<std::string>{}(bytes));
        } else {
            // A fifo ends up here as "other" without being opened, since opening one to read would
            // wait for a writer.
            entries[name] = fs::is_directory(status) ? "folder" : "other";
        }
    }
    return entries;
}

// The outputs go into a folder that holds the inputs and files of the user's: those stay as
// they were, and of an earlier run's outputs none stays stale (the material of the first run).
// A write that fails (a file size limit, as a full disk would) leaves the earlier run whole.
TEST_F(RiverBuilderTool, OnlyItsOwnOutputsAreReplaced) {
    // Must come before Args, which copies the output path into the list.
    out = dir;
    Write("notes.txt", "the user's");
    // A hidden folder of the user's, to show that a leading dot alone does not make something the
    // builder's to remove.
    fs::create_directories(dir / ".ssh");
    Write(".ssh/id", "key");
    std::vector<std::string> withMaterial = Args();
    withMaterial.insert(withMaterial.end(), {"--river-mat", "0.1,0.2,0.9"});
    std::map<std::string, std::string> before = Snapshot(dir);
    ASSERT_EQ(Run(withMaterial).exitCode, 0);
    std::map<std::string, std::string> after = Snapshot(dir);
    // Each erase does two things: the count of 1 proves that the output was written, and what
    // remains can be compared with the folder as it was.
    for (const char* output : {"river.obj", "river.mtl", "heightmap.png", "preview.png"})
        EXPECT_EQ(after.erase(output), 1u) << output;
    // Before the first run this file does not exist and the erase does nothing; after it the file
    // has to go, as Run wrote it.
    before.erase("stderr.txt");
    after.erase("stderr.txt");
    EXPECT_EQ(after, before);

    ASSERT_EQ(Run(Args()).exitCode, 0);
    EXPECT_FALSE(fs::exists(dir / "river.mtl"));
    // Taken again, so that the failing run is compared with the outputs of the second run, which
    // are to survive.
    before = Snapshot(dir);
    std::vector<std::string> large = Args();
    // 400 cells of 0.08 cover 32 units, close to the 31 of the usual grid, so the river stays in
    // place while the preview grows to 401 pixels a side. The values come after those of Args and
    // replace them.
    large.insert(large.end(), {"--x-size", "400", "--y-size", "400", "--offset-between-vert", "0.08,0.08"});
    // The limit is 8 blocks of 512 bytes, so 4096 bytes a file. Going over it would normally end
    // the process by SIGXFSZ. An ignored signal stays ignored through exec, so the write fails
    // with an error instead and the builder can report it.
    const RunResult run = Run(large, "ulimit -f 8; trap '' XFSZ; ");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("preview.png"), std::string::npos) << run.errors;
    after = Snapshot(dir);
    before.erase("stderr.txt");
    after.erase("stderr.txt");
    EXPECT_EQ(after, before);
}

struct RefusedFolder {
    const char* name;
    // Prepares the scratch folder `d` and may change the run's arguments and shell prefix.
    std::function<void(const fs::path& d, std::vector<std::string>& args, std::string& shell)> setUp;
    // Part of the expected error output, not the whole of it.
    const char* message;
};

// GoogleTest finds this function by its name and uses it to print the parameter; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const RefusedFolder& c, std::ostream* os) {
    *os << c.name;
}

class RiverBuilderRefusedFolder : public RiverBuilderTool,
                                  public ::testing::WithParamInterface<RefusedFolder> {};

// Each refusal names the fault, exits non-zero and changes nothing at all in the scratch folder.
TEST_P(RiverBuilderRefusedFolder, RefusesAndChangesNothing) {
    fs::create_directories(out);
    Write("out/notes.txt", "the user's");
    Write("victim.txt", "outside");
    std::vector<std::string> args = Args();
    std::string shell;
    // The setup runs after the arguments are built, so that it can change them, and before the
    // snapshot, so that the things it makes count as part of the folder that must not change.
    GetParam().setUp(dir, args, shell);
    const std::map<std::string, std::string> before = Snapshot(dir);
    const RunResult run = Run(args, shell);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find(GetParam().message), std::string::npos) << run.errors;
    std::map<std::string, std::string> after = Snapshot(dir);
    // Taken out of the second snapshot alone, because no run had written it when the first was
    // made.
    after.erase("stderr.txt");
    EXPECT_EQ(after, before);
    std::error_code ec;
    // Gives write access back after the read-only case. Otherwise the fixture's destructor could
    // not empty the folder, and an exception thrown there would end the whole test program. An
    // error here is ignored.
    fs::permissions(out, fs::perms::owner_all, ec);
}

// The --out and --height arguments.
constexpr std::size_t kOut = 5, kHeight = 1;

// Each setup finds the output folder already made, with notes.txt in it and victim.txt beside it.
// The expected messages hold at most the end of a path, so they do not depend on the scratch
// folder's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RiverBuilderRefusedFolder,
    ::testing::Values(
        RefusedFolder{"OutputNameIsAFolder",
                      [](const fs::path& d, auto&, auto&) {
                          fs::create_directories(d / "out/river.obj");
                          // A file inside, so that replacing the folder by the output would show
                          // in the snapshot.
                          std::ofstream(d / "out/river.obj/inside") << "kept";
                      },
                      "river.obj' is a folder"},
        RefusedFolder{"OutputNameIsALink",
                      [](const fs::path& d, auto&, auto&) {
                          // The target lies outside the output folder but inside the snapshot, so
                          // writing through the link would show as a changed victim.txt.
                          fs::create_symlink(d / "victim.txt", d / "out/preview.png");
                      },
                      "preview.png' is a link"},
        RefusedFolder{"OutputNameIsADanglingLink",
                      [](const fs::path& d, auto&, auto&) {
                          // A check that follows links would report that nothing exists here, and
                          // writing through the link would create "nowhere".
                          fs::create_symlink(d / "nowhere", d / "out/heightmap.png");
                      },
                      "heightmap.png' is a link"},
        RefusedFolder{"OutputNameIsAFifo",
                      [](const fs::path& d, auto&, auto&) {
                          // This run has no material, yet river.mtl is still one of the builder's
                          // names and has to be checked. Opening a fifo to write could wait for a
                          // reader without end.
                          ASSERT_EQ(::mkfifo((d / "out/river.mtl").c_str(), 0644), 0);
                      },
                      "river.mtl' is not a regular file"},
        RefusedFolder{"OutputIsTheHeightInput",
                      [](const fs::path& d, auto& args, auto&) {
                          // The input carries the name of an output, so putting the new heightmap
                          // in place would destroy it.
                          fs::copy_file(d / "height.png", d / "out/heightmap.png");
                          args[kHeight] = (d / "out/heightmap.png").string();
                      },
                      "heightmap.png' is one of the inputs"},
        RefusedFolder{"FolderIsThePointsInput",
                      [](const fs::path& d, auto& args, auto&) { args[kOut] = (d / "points.txt").string(); },
                      "points.txt' is one of the inputs"},
        RefusedFolder{"FolderIsALink",
                      [](const fs::path& d, auto& args, auto&) {
                          fs::create_directory_symlink(d / "out", d / "linked");
                          args[kOut] = (d / "linked").string();
                      },
                      "is a link"},
        RefusedFolder{"FolderIsReadOnly",
                      [](const fs::path& d, auto&, auto& shell) {
                          // Root writes through permissions: a read-only mount of its own instead.
                          if (::geteuid() != 0) {
                              // Reading and entering stay allowed, so Snapshot can still list the
                              // folder while creating files in it fails.
                              fs::permissions(d / "out", fs::perms::owner_read | fs::perms::owner_exec);
                              return;
                          }
                          const std::string o = (d / "out").string();
                          // The mount lives in a namespace of its own and goes away with the run.
                          // Run appends "exec", the program and its arguments: sh takes the word
                          // "exec" as $0, so "$@" is the program with its arguments, started once
                          // the folder is read-only.
                          shell = "unshare -m sh -c 'mount --bind " + o + " " + o +
                                  " && mount -o remount,bind,ro " + o + " " + o + " && exec \"$@\"' ";
                      },
                      "cannot write in"}),
    [](const ::testing::TestParamInfo<RefusedFolder>& info) { return info.param.name; });

// A pid that no process has any more.
pid_t DeadPid() {
    // The child ends at once and is waited for before its id is handed out. Without the wait it
    // would stay as a zombie, and its id would still belong to a process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Staging a killed run left (this version's inside the folder, an earlier version's beside it)
// goes at the next run; a live writer's staging and the user's files in a dead one's stay.
TEST_F(RiverBuilderTool, DeadRunsStagingIsCleaned) {
    const std::string dead = std::to_string(DeadPid());
    const fs::path killed = out / (".river-builder-staging-" + dead + "-7");
    const fs::path older = dir / (".out.staging-" + dead);
    // The test's own process id, which is sure to be alive while the builder runs.
    const fs::path live = out / (".river-builder-staging-" + std::to_string(::getpid()) + "-7");
    const fs::path mixed = out / (".river-builder-staging-" + std::to_string(DeadPid()) + "-8");
    // All four hold files under the builder's output names, so what decides their fate is the
    // process id and, for mixed, the extra file.
    for (const fs::path& folder : {killed, older, live, mixed}) {
        fs::create_directories(folder);
        std::ofstream(folder / "river.obj") << "half a river";
        std::ofstream(folder / "preview.png") << "half a preview";
    }
    std::ofstream(mixed / "notes.txt") << "the user's";
    const RunResult run = Run(Args());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(older));
    // Both files of the live folder are still there.
    EXPECT_EQ(Snapshot(live).size(), 2u);
    const std::map<std::string, std::string> kept = Snapshot(mixed);
    // The two outputs are gone from the dead run's folder, and notes.txt alone keeps it in place.
    // The run succeeds all the same, but names the folder in its error output.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.begin()->first, "notes.txt");
    EXPECT_NE(run.errors.find(mixed.filename().string()), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(out / "river.obj"));
}

TEST_F(RiverBuilderTool, MaterialGoesIntoAnMtlFile) {
    std::vector<std::string> args = Args();
    args.insert(args.end(), {"--river-mat", "0.1,0.2,0.9"});
    ASSERT_EQ(Run(args).exitCode, 0);
    std::ifstream obj(out / "river.obj");
    const std::string text((std::istreambuf_iterator<char>(obj)), {});
    // The OBJ refers to the material by its bare file name, so the two files can be moved
    // together.
    EXPECT_NE(text.find("mtllib river.mtl"), std::string::npos);
    EXPECT_TRUE(fs::exists(out / "river.mtl"));
}

TEST_F(RiverBuilderTool, ScreenPointsArePickedOntoTheGrid) {
    // Pixels of the 32 × 32 preview, origin top left: columns 4 and 24 on row 15 (z = 16).
    Write("screen.txt", "4.5 15.5\n24.5 15.5\n");
    std::vector<std::string> args = Args();
    // The flag itself is exchanged along with its file, since the same position then holds pixels
    // instead of world points.
    args[2] = "--screen-points";
    args[3] = Path("screen.txt");
    const RunResult run = Run(args);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Two points make one span of three samples, and each sample has two banks.
    EXPECT_EQ(ReadObj(out / "river.obj").vertices, 6);
    // The grid stands at 128/255 × 20; the water lies 0.3 below the picked points. The river runs
    // along +x, so each pair of banks straddles z = 16.
    std::ifstream in(out / "river.obj");
    std::vector<glm::vec3> v;
    std::string line;
    while (std::getline(in, line)) {
        glm::vec3 p;
        // Lines of "vt" and "vn" start with a v as well, but no number follows it directly, so
        // fewer than three values are read and they are left out.
        if (std::sscanf(line.c_str(), "v %f %f %f", &p.x, &p.y, &p.z) == 3)
            v.push_back(p);
    }
    ASSERT_EQ(v.size(), 6u);
    // Vertices come in pairs, one for each bank of a sample, so the mean of a pair lies on the
    // middle of the river. The expected height is 10.039 - 0.3 = 9.739.
    for (std::size_t i = 0; i < v.size(); i += 2) {
        EXPECT_NEAR(v[i].y, 20.0f * 128.0f / 255.0f - 0.3f, 1e-3f);
        EXPECT_NEAR(0.5f * (v[i].z + v[i + 1].z), 16.0f, 1e-3f);
    }
    EXPECT_NEAR(v[5].x, 24.0f, 1e-3f);  // the last sample is the second picked point
}

struct BadInput {
    const char* name;
    std::string pointsText;                          // written to bad.txt, used as the points file
    // A negative index counts from the end and cuts off the list from there; its value is not
    // used.
    std::vector<std::pair<int, std::string>> edits;  // argument index → new value
    std::vector<std::string> extra;                  // appended arguments
    const char* message;                             // expected in the error output
};

class RiverBuilderBadInput : public RiverBuilderTool, public ::testing::WithParamInterface<BadInput> {};

TEST_P(RiverBuilderBadInput, FailsClearlyAndWritesNothing) {
    const BadInput& c = GetParam();
    Write("bad.txt", c.pointsText);
    Write("garbage.png", "not an image");
    // A grey image the decoder would read, in a format other than PNG.
    Write("grey.pgm", std::string("P5\n2 2\n255\n") + std::string(4, '\x80'));
    // The first pixel lies on the 32 × 32 preview, the second far to the right of it.
    Write("offgrid.txt", "4.5 15.5\n500 15.5\n");
    EXPECT_TRUE(Texture2D(1, 20000).SavePNG(Path("tall.png")));
    std::string many;
    // One more point than the 10000 allowed.
    for (int i = 0; i < 10001; ++i)
        many += std::to_string(i % 30) + " 0 " + std::to_string(i % 7) + "\n";
    Write("many.txt", many);
    std::string long_path;
    // 3000 points pass the limit on points, so it takes the --amount-radio of 100 in that case to
    // reach the limit on samples.
    for (int i = 0; i < 3000; ++i)
        long_path += std::to_string(i % 30) + " 0 " + std::to_string(i % 7) + "\n";
    Write("long.txt", long_path);
    std::vector<std::string> args = Args("bad.txt");
    for (const auto& [index, value] : c.edits) {
        // Index -4 erases the last four of the sixteen arguments, so the repeat length and the
        // terrain height both fall back to their defaults. This branch also keeps an empty value
        // away from front() below, which needs at least one character.
        if (index < 0) {
            args.erase(args.end() + index, args.end());
        } else {
            // "@name" stands for a file of the scratch folder.
            args[static_cast<std::size_t>(index)] = value.front() == '@' ? Path(value.substr(1)) : value;
        }
    }
    // Added last, so a flag that Args already holds, such as --offset-between-vert, is given a
    // second time and the later value has to count.
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    // Made beforehand, because is_empty throws on a folder that does not exist.
    fs::create_directories(out);

    const RunResult run = Run(args);
    EXPECT_NE(run.exitCode, 0);
    // The exit code alone would also accept a crash; the message shows that the builder refused
    // the input for the fault in question.
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_TRUE(Hidden().empty());
}

// Three valid points, so that the fault under test is the one thing wrong with the run.
const std::string kGood = "2 0 2\n20 0 2\n20 0 20\n";

// Messages such as "bad.txt:2" give the file and the line, counted from 1. Edits at 13 replace the
// repeat length, and edits at 3 replace the points file, which is why those cases leave the text
// for bad.txt empty or good. 2147483647 is the largest 32-bit int, where adding one or multiplying
// would overflow, and 2000 by 2000 cells make 2001 × 2001 = 4004001 vertices.
INSTANTIATE_TEST_SUITE_P(
    Cases, RiverBuilderBadInput,
    ::testing::Values(
        BadInput{"MissingHeight", kGood, {{1, "/nonexistent/height.png"}}, {}, "height texture"},
        BadInput{"UnreadableHeight", kGood, {{1, "@garbage.png"}}, {}, "height texture"},
        BadInput{"NonPngHeight", kGood, {{1, "@grey.pgm"}}, {}, "PNG files only"},
        BadInput{"MissingPoints", kGood, {{3, "/nonexistent/points.txt"}}, {}, "points file"},
        BadInput{"MalformedLine", "2 0 2\n20 zero 2\n20 0 20\n", {}, {}, "bad.txt:2"},
        BadInput{"ExtraNumber", "2 0 2 7\n20 0 2\n", {}, {}, "bad.txt:1"},
        BadInput{"OnePoint", "2 0 2\n", {}, {}, "at least two"},
        BadInput{"NoPoints", "", {}, {}, "at least two"},
        BadInput{"ZeroRepeatLength", kGood, {{13, "0"}}, {}, "--repeat-length"},
        BadInput{"NegativeRepeatLength", kGood, {{13, "-2"}}, {}, "--repeat-length"},
        BadInput{"DefaultRepeatLength", kGood, {{-4, ""}}, {}, "--repeat-length"},
        // Tiny lengths repeat the texture more often than a float counts (infinitely, or NaN at the start).
        BadInput{"TinyRepeatLength", kGood, {{13, "1e-38"}}, {}, "--repeat-length 1e-38 repeats the texture"},
        BadInput{"SmallRepeatLength", kGood, {{13, "1e-6"}}, {}, "use a longer --repeat-length"},
        BadInput{"BanksBeyondBound",
                 kGood,
                 {},
                 {"--max-river-width", "1e6", "--river-width-whole-length-curve", "0:1e6,1:1e6"},
                 "banks reach beyond 10000000"},
        BadInput{"UnknownFlag", kGood, {}, {"--river-width", "3"}, "unknown argument"},
        BadInput{"BadNumber", kGood, {}, {"--amount-radio", "three"}, "--amount-radio"},
        BadInput{"NanFlag", kGood, {}, {"--river-depth", "nan"}, "--river-depth"},
        BadInput{"InfFlag", kGood, {}, {"--max-river-width", "inf"}, "--max-river-width"},
        BadInput{"HugeFlag", kGood, {}, {"--river-expand-width", "1e30"}, "--river-expand-width"},
        BadInput{"NanVector", kGood, {}, {"--river-random-radio", "1,nan"}, "--river-random-radio"},
        BadInput{"ZeroSpacing", kGood, {}, {"--offset-between-vert", "0,1"}, "--offset-between-vert"},
        BadInput{"SliderAboveRange",
                 kGood,
                 {},
                 {"--river-random-width-whole-length-scale", "6"},
                 "--river-random-width-whole-length-scale"},
        BadInput{"HeightAboveRange", kGood, {}, {"--max-terrain-height", "1e9"}, "--max-terrain-height"},
        BadInput{"NanCurveKey",
                 kGood,
                 {},
                 {"--river-width-whole-length-curve", "0:nan,1:1"},
                 "--river-width-whole-length-curve"},
        BadInput{"NanColour", kGood, {}, {"--river-mat", "nan,0,0"}, "--river-mat"},
        BadInput{"HugePoint", "2 0 2\n1e30 0 2\n20 0 20\n", {}, {}, "bad.txt:2"},
        BadInput{"NanPoint", "nan 0 2\n20 0 2\n20 0 20\n", {}, {}, "bad.txt:1"},
        BadInput{"InfPoint", "2 0 2\n20 -inf 2\n", {}, {}, "bad.txt:2"},
        BadInput{"TallThinTexture", kGood, {{1, "@tall.png"}}, {}, "at most 2048"},
        BadInput{"OverflowingAmountRadio",
                 kGood,
                 {},
                 {"--amount-radio", "2147483647"},
                 "--amount-radio: expected a whole number from 1 to 1000"},
        BadInput{"OverflowingXSize", kGood, {}, {"--x-size", "2147483647"}, "--x-size"},
        BadInput{"GridTooLarge", kGood, {}, {"--x-size", "2000", "--y-size", "2000"}, "vertices"},
        BadInput{"TooManyPoints", "", {{3, "@many.txt"}}, {}, "more than 10000 points"},
        BadInput{"TooManySamples", "", {{3, "@long.txt"}}, {"--amount-radio", "100"}, "river samples"},
        BadInput{"ScreenPointOffTheGrid",
                 "",
                 {{2, "--screen-points"}, {3, "@offgrid.txt"}},
                 {},
                 "misses the preview grid"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.name; });

}  // namespace
