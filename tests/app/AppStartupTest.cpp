/*
 * Checks that a start-up that cannot work ends with a failure and a message giving the reason.
 * Display and screenshot cases run the built executable through the shell and judge its exit code
 * and error output. Font cases call App::Init in this process and read its error string, and
 * number ranges are tried on AppOptions::Parse alone, with no window. Temporary file names carry
 * the process id, so test processes running side by side do not overwrite each other's files.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "app/AppOptions.h"
#include "support/BlockingFifo.h"

namespace {

// What one run left behind. An exitCode of -1 means there was no normal exit status to read.
struct Outcome {
    int exitCode = -1;
    std::string errors;
};

// The game's executable with `env` before it (variables to set or `-u NAME` to unset).
Outcome RunGame(const std::string& env, const std::string& args) {
    const std::string errors = ::testing::TempDir() + "startup-" + std::to_string(::getpid()) + ".txt";
    // Without a display of its own the run draws offscreen, as the window tests do, unless the
    // caller takes the video driver away. `env` reads its `-u` options before any assignment.
    const bool keepsDriver = env.find("-u SDL_VIDEODRIVER") == std::string::npos;
    // The condition is the whole `||` expression: a display, or a caller that unsets the driver,
    // gives an empty fallback. Adding offscreen in the second case would put back the very
    // variable the caller removed.
    const std::string fallback = std::getenv("DISPLAY") || !keepsDriver ? "" : " SDL_VIDEODRIVER=offscreen";
    // The executable and the error file are quoted, but `args` is not: the shell splits it into
    // words, so a path with a space in it would arrive as two arguments. Leak detection is off
    // because a leak report would change the exit code, and the null driver lets OpenAL Soft run
    // without a sound device.
    const std::string command = "env " + env + fallback +
                                " ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null '" + TANK_BATTLE_EXE +
                                "' " + args + " >/dev/null 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    Outcome out;
    // system() returns a wait status, not the exit code itself, so it has to be unpacked first.
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    out.errors.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(errors);
    return out;
}

TEST(AppStartup, NoDisplayFailsWithAMessage) {
    const Outcome run = RunGame("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 2");
    EXPECT_NE(run.exitCode, 0);
    // A crash or a missing executable would give a non-zero code too; the message shows that the
    // run failed for the expected reason.
    EXPECT_NE(run.errors.find("no display"), std::string::npos) << run.errors;
}

TEST(AppStartup, ScreenshotThatCannotBeWrittenFails) {
    // Two different failures: the first path cannot be opened because its folder does not exist,
    // while /dev/full opens normally and then refuses the written data for lack of space.
    for (const char* path : {"/nonexistent/folder/shot.png", "/dev/full"}) {
        SCOPED_TRACE(path);
        const Outcome run = RunGame("", std::string("--frames 3 --size 320x200 --screenshot ") + path);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.errors.find("could not write the screenshot"), std::string::npos) << run.errors;
    }
    // The same options with a writable path must succeed, which shows that the failures above come
    // from the path.
    const std::string good = ::testing::TempDir() + "startup-shot-" + std::to_string(::getpid()) + ".png";
    EXPECT_EQ(RunGame("", "--frames 3 --size 320x200 --screenshot " + good).exitCode, 0);
    EXPECT_GT(std::filesystem::file_size(good), 0u);
    std::filesystem::remove(good);
}

class AppFontTest : public AppFixture {};

// A missing font, a file that is no font, and a font without the game's Chinese glyphs.
TEST_F(AppFontTest, FontThatCannotDrawTheLabelsFailsInit) {
    const std::string garbage = ::testing::TempDir() + "not-a-font-" + std::to_string(::getpid()) + ".ttf";
    std::ofstream(garbage) << "this is no font";
    std::vector<std::pair<std::string, std::string>> fonts = {{"/nonexistent/font.ttc", "cannot be opened"},
                                                              {garbage, "cannot be opened"}};
    const char* latinOnly = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // This font is not installed on every machine; without it the missing-glyph case is left out
    // and the others still run.
    if (std::filesystem::exists(latinOnly))
        fonts.emplace_back(latinOnly, "no glyph");
    // A FIFO held the start-up until something wrote to it; a folder is no font either.
    BlockingFifo fifo(::testing::TempDir() + "font-fifo-" + std::to_string(::getpid()) + ".ttc");
    fonts.emplace_back(fifo.path().string(), "not a regular file");
    fonts.emplace_back("/tmp", "not a regular file");
    for (const auto& [font, why] : fonts) {
        SCOPED_TRACE(font);
        if (!std::getenv("DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // A new App for each font, hiding the fixture's own, so one failed Init cannot affect the
        // next.
        App app;
        AppOptions options;
        options.font = font;
        std::string error;
        EXPECT_FALSE(app.Init(options, &error));
        EXPECT_NE(error.find(font), std::string::npos) << error;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    EXPECT_FALSE(fifo.released()) << "start-up waited in the FIFO";
    std::filesystem::remove(garbage);
}

// Shares its suite name with tests in another file. GoogleTest allows that while they all use
// plain TEST; a TEST_F under this name would clash.
TEST(AppOptionsTest, NumbersAreRangeChecked) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // Several values sit just past a 32-bit limit. 4294967301 is 2^32 + 5 and would become a
    // harmless-looking 5 if cut to 32 bits, as 4294967297 would become 1; 2147483648 is one more
    // than the largest int, and 2147483647 is the last accepted.
    const Case cases[] = {
        {{"--frames", "4294967301"}, false},
        {{"--frames", "2147483648"}, false},
        {{"--frames", "-1"}, false},
        {{"--frames", "12x"}, false},
        {{"--frames", ""}, false},
        {{"--frames", "2147483647"}, true},
        {{"--size", "4294967297x720"}, false},
        {{"--size", "1280x4294967297"}, false},
        {{"--size", "1280x720x3"}, false},
        {{"--size", "0x720"}, false},
        {{"--size", "16385x720"}, false},
        {{"--size", " 1280x720"}, false},
        {{"--size", "1280x720"}, true},
        {{"--scene", "4294967297"}, false},
        {{"--join", "4294967298"}, false},
        {{"--scene", "2"}, true},
        {{"--seed", "-1"}, false},
        {{"--seed", "2147483648"}, false},
        {{"--seed", "4"}, true},
        {{"--frame-time", "0"}, false},
        {{"--frame-time", "101"}, false},
        {{"--frame-time", "8.5"}, false},
        {{"--frame-time", "8"}, true},
    };
    for (const Case& c : cases) {
        // Reads two arguments, so every row needs an option and a value.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        AppOptions options;
        std::string error;
        EXPECT_EQ(AppOptions::Parse(c.args, options, &error), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.args[1]), std::string::npos) << error;
        }
    }
    // Acceptance alone does not show what was stored, so the values are read back, the largest int
    // among them.
    AppOptions options;
    ASSERT_TRUE(AppOptions::Parse({"--size", "640x480", "--frames", "2147483647"}, options, nullptr));
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.frames, 2147483647);
}

}  // namespace
