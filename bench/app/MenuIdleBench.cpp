// CPU use of the game idling at its menu: the process is started in a window, left alone, and its
// user and system time over ten seconds is read from /proc.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Display.h"

namespace {

constexpr double kWarmUpSeconds = 3.0;
constexpr double kIdleSeconds = 10.0;

// User plus system seconds the process has run on any core, from /proc/PID/stat.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // Fields after the command name, which sits in parentheses and may hold spaces.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int, char** argv) {
    RunOnADisplay(argv);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const pid_t child = fork();
    if (child == 0) {
        execl(TANK_BATTLE_EXE, TANK_BATTLE_EXE, "--size", "1280x720", static_cast<char*>(nullptr));
        std::perror("tank-battle");
        _exit(127);
    }
    using namespace std::chrono;
    std::this_thread::sleep_for(duration<double>(kWarmUpSeconds));
    const double before = CpuSeconds(child);
    const auto start = steady_clock::now();
    std::this_thread::sleep_for(duration<double>(kIdleSeconds));
    const double used = CpuSeconds(child) - before;
    const double wall = duration<double>(steady_clock::now() - start).count();
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("app.menu_idle_cpu_pct: %.2f\n", 100.0 * used / wall);
    return 0;
}
