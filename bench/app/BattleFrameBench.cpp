// The battle as a player sees it, in the game's own window at 1280 x 720 (llvmpipe under Xvfb),
// with a tank joined:
//   render.fragments_per_pixel   fragment shader invocations per window pixel in a battle frame
//                                (the pipeline-statistics query; the seed-4 battle in 8 ms steps,
//                                median of the frames the stats lines report)
//   app.battle_cpu_ms_per_frame  the process's CPU time (all its threads, the rasteriser's
//                                included) per battle frame, median of its rounds
// With TB_BENCH_BASELINE=PATH (another build's tank-battle) both play side by side, each on two
// cores of its own, in rounds that swap the cores, and it also prints
//   app.battle_cpu_vs_baseline_ratio  this build's CPU per frame over the baseline's, median of
//                                the rounds' ratios
// The baseline is given only the arguments every build knows (no seed): both play an unseeded
// battle as a player gets it. TB_BENCH_CORES=a,b,c,d picks the two pairs of cores,
// TB_BENCH_ROUNDS the rounds (4), TB_BENCH_GAME another tank-battle to measure in this build's
// place (a build before a change against the same baseline).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kWarmUpSeconds = 4.0;  // loading, the vehicle choice, the first shots
constexpr double kMeasureSeconds = 12.0;

double Median(std::vector<double> xs) {
    if (xs.empty())
        return 0.0;
    std::sort(xs.begin(), xs.end());
    const std::size_t n = xs.size();
    return n % 2 ? xs[n / 2] : 0.5 * (xs[n / 2 - 1] + xs[n / 2]);
}

// A running game whose stats lines are read as they come.
struct Game {
    pid_t pid = -1;
    FILE* out = nullptr;
    int frame = 0;                  // the last stats line's frame
    std::vector<long long> counts;  // fragments of the stats lines after the warm-up

    Game(const std::string& exe, const std::string& cores, const std::vector<std::string>& extra) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            // The game's log goes to standard error: not wanted here.
            if (FILE* quiet = std::fopen("/dev/null", "w"))
                dup2(fileno(quiet), STDERR_FILENO);
            setenv("LP_NUM_THREADS", "2", 1);
            // Line-buffered, so each stats line arrives when it is printed.
            std::vector<std::string> args = {"taskset", "-c", cores, "stdbuf", "-oL", exe};
            for (const char* a : {"--scene", "1", "--join", "1", "--stats", "--no-focus-pause"})
                args.emplace_back(a);
            args.insert(args.end(), {"--size", std::to_string(kWidth) + "x" + std::to_string(kHeight)});
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("taskset", argv.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        out = fdopen(pipeEnds[0], "r");
    }
    // Reads stats lines until `until`; counts fragments when `keep`.
    void ReadUntil(std::chrono::steady_clock::time_point until, bool keep) {
        char line[512];
        while (std::chrono::steady_clock::now() < until && out && std::fgets(line, sizeof line, out)) {
            int f = 0;
            if (std::sscanf(line, "frame %d:", &f) != 1)
                continue;
            frame = f;
            if (const char* at = std::strstr(line, "fragments "); at && keep)
                counts.push_back(std::atoll(at + 10));
        }
    }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (out)
            std::fclose(out);
    }
};

std::string Pair(int k) {
    const char* chosen = std::getenv("TB_BENCH_CORES");
    std::vector<std::string> cores;
    if (chosen) {
        std::stringstream list(chosen);
        for (std::string c; std::getline(list, c, ',');)
            cores.push_back(c);
    }
    if (cores.size() >= 4)
        return cores[2 * k] + "," + cores[2 * k + 1];
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n >= 6 ? std::to_string(2 + 2 * k) + "," + std::to_string(3 + 2 * k) : "0,1";
}

// Plays the listed games at once for the warm-up and the measured time; each one's CPU per frame
// over the measured time, in ms.
std::vector<double> PlayTogether(std::vector<Game>& games) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    const auto measured = start + duration_cast<steady_clock::duration>(duration<double>(kWarmUpSeconds));
    const auto end = measured + duration_cast<steady_clock::duration>(duration<double>(kMeasureSeconds));
    std::vector<std::thread> readers;
    std::vector<double> cpuAt(games.size()), framesAt(games.size());
    for (std::size_t i = 0; i < games.size(); ++i) {
        readers.emplace_back([&, i] {
            games[i].ReadUntil(measured, false);
            cpuAt[i] = GameProcess::CpuSeconds(games[i].pid);
            framesAt[i] = games[i].frame;
            games[i].ReadUntil(end, true);
        });
    }
    for (std::thread& t : readers)
        t.join();
    std::vector<double> perFrame;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const double cpu = GameProcess::CpuSeconds(games[i].pid) - cpuAt[i];
        const double frames = games[i].frame - framesAt[i];
        perFrame.push_back(frames > 0 ? 1000.0 * cpu / frames : 0.0);
        games[i].Stop();
    }
    return perFrame;
}

}  // namespace

int main(int, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    GameProcess::EnsureDisplay(argv);
    if (!std::getenv("DISPLAY"))
        return 1;
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_VIDEODRIVER", "x11", 0);
    const char* rounds = std::getenv("TB_BENCH_ROUNDS");
    const int roundCount = rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 4;
    const std::string game = std::getenv("TB_BENCH_GAME") ? std::getenv("TB_BENCH_GAME") : TANK_BATTLE_EXE;

    // The one repeatable battle, for the fragment count.
    std::vector<Game> seeded;
    seeded.emplace_back(game, Pair(0), std::vector<std::string>{"--seed", "4", "--frame-time", "8"});
    PlayTogether(seeded);
    std::vector<double> perPixel;
    for (long long c : seeded[0].counts)
        perPixel.push_back(static_cast<double>(c) / (kWidth * kHeight));
    std::printf("render.fragments_per_pixel: %.3f (median of %zu frames; %.3f to %.3f)\n", Median(perPixel),
                perPixel.size(), perPixel.empty() ? 0.0 : *std::min_element(perPixel.begin(), perPixel.end()),
                perPixel.empty() ? 0.0 : *std::max_element(perPixel.begin(), perPixel.end()));

    const char* baseline = std::getenv("TB_BENCH_BASELINE");
    std::vector<double> ours, ratios;
    for (int round = 0; round < roundCount; ++round) {
        std::vector<Game> games;
        games.emplace_back(game, Pair(round % 2), std::vector<std::string>{});
        if (baseline)
            games.emplace_back(baseline, Pair(1 - round % 2), std::vector<std::string>{});
        const std::vector<double> ms = PlayTogether(games);
        ours.push_back(ms[0]);
        if (baseline) {
            std::printf("round %d: %.2f ms against the baseline's %.2f\n", round + 1, ms[0], ms[1]);
            if (ms[1] > 0.0)
                ratios.push_back(ms[0] / ms[1]);
        }
    }
    std::printf("app.battle_cpu_ms_per_frame: %.2f\n", Median(ours));
    if (baseline)
        std::printf("app.battle_cpu_vs_baseline_ratio: %.3f\n", Median(ratios));
    return 0;
}
