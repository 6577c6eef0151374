/*
 * Gives benchmarks a display by replacing the current process, and turns a process's kernel tick
 * counts into seconds, a running total that callers subtract between two readings.
 */
#include "GameProcess.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace GameProcess {

void EnsureDisplay(char** argv) {
    if (std::getenv("DISPLAY") || std::getenv("TB_BENCH_NESTED"))
        return;
    // The mark survives the exec, so a rerun still lacking DISPLAY returns above instead of
    // starting xvfb-run again.
    setenv("TB_BENCH_NESTED", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"), const_cast<char*>("-screen 0 1920x1080x24")};
    for (char** a = argv; *a; ++a)
        args.push_back(*a);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
}

double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // Fields after the command name, which sits in parentheses and may hold spaces.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Counting starts at 3 because the pid and name are cut off; 250 user and 50 system ticks at
    // 100 per second give 3.0.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace GameProcess
