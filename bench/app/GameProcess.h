#pragma once

#include <sys/types.h>

// What the benchmarks that start the game in a window share.
namespace GameProcess {

// Without a display, runs this program again under its own X server (xvfb-run) and returns only
// when that fails; with one, returns at once.
void EnsureDisplay(char** argv);

// User plus system seconds the process has run on any core, from /proc/PID/stat.
double CpuSeconds(pid_t pid);

}  // namespace GameProcess
