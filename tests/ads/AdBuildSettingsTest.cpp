#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Configures the whole project in a scratch folder with one setting replaced.
struct Configured {
    int exitCode = -1;
    std::string output;
};

Configured Configure(const std::string& setting, const std::string& value) {
    const std::filesystem::path build = std::filesystem::temp_directory_path() /
                                        ("ad-settings-" + std::to_string(::getpid()) + "-" + setting);
    std::filesystem::remove_all(build);
    const std::filesystem::path log = build.string() + ".log";
    // The value goes through a file so the shell never sees it.
    const std::filesystem::path cache = build.string() + ".cmake";
    std::ofstream(cache) << "set(" << setting << " [==[" << value << "]==] CACHE STRING \"\")\n";
    const std::string command = std::string("'") + CMAKE_EXE + "' -S '" + SOURCE_ROOT + "' -B '" +
                                build.string() + "' -C '" + cache.string() +
                                "' -DTB_TESTS=OFF -DTB_BENCH=OFF >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    Configured out;
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    out.output.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove_all(build);
    std::filesystem::remove(log);
    std::filesystem::remove(cache);
    return out;
}

// A setting of the wrong form stops CMake with a message naming the setting, not its value.
TEST(AdBuildSettings, BadFormStopsTheConfigurationWithoutShowingTheValue) {
    struct Case {
        const char* setting;
        std::string value;
    };
    const Case cases[] = {
        {"TB_AD_APP_ID", "ujzde8gxd\"; int x"},  // a quote would end the C++ literal
        {"TB_AD_APP_KEY", "0epf91dhodzdoc9is0j8ht9lgmxg9edn"},
        {"TB_AD_BANNER_PLACEMENT", "9UVW53EFR4EDT2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const Configured run = Configure(c.setting, c.value);
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string(c.setting) + " must be"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(c.value), std::string::npos) << run.output;
    }
}

}  // namespace
