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

#include "GameProcess.h"

namespace {

constexpr double kWarmUpSeconds = 3.0;
constexpr double kIdleSeconds = 10.0;

}  // namespace

int main(int, char** argv) {
    GameProcess::EnsureDisplay(argv);
    if (!std::getenv("DISPLAY"))
        return 1;
    setenv("ALSOFT_DRIVERS", "null", 0);
    const pid_t child = fork();
    if (child == 0) {
        execl(TANK_BATTLE_EXE, TANK_BATTLE_EXE, "--size", "1280x720", static_cast<char*>(nullptr));
        std::perror("tank-battle");
        _exit(127);
    }
    using namespace std::chrono;
    std::this_thread::sleep_for(duration<double>(kWarmUpSeconds));
    const double before = GameProcess::CpuSeconds(child);
    const auto start = steady_clock::now();
    std::this_thread::sleep_for(duration<double>(kIdleSeconds));
    const double used = GameProcess::CpuSeconds(child) - before;
    const double wall = duration<double>(steady_clock::now() - start).count();
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("app.menu_idle_cpu_pct: %.2f\n", 100.0 * used / wall);
    return 0;
}
