#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// A benchmark that opens windows runs itself again under xvfb-run when there is no display.
// Returns only when the program is to go on here; exits when the nested run could not start.
inline void RunOnADisplay(char** argv) {
    if (std::getenv("DISPLAY") || std::getenv("TB_BENCH_NESTED"))
        return;
    setenv("TB_BENCH_NESTED", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"),
                               const_cast<char*>("-a"),
                               const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1920x1080x24"),
                               argv[0],
                               nullptr};
    execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    std::exit(1);
}
