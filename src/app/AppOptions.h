#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

// Command-line settings of the executable.
struct AppOptions {
    int width = 1280;
    int height = 720;
    // Stop after this many frames (0: run until the window closes).
    int frames = 0;
    // Written after the last frame when set (PNG).
    std::string screenshot;
    // Print the renderer's counters once a second.
    bool printStats = false;
    int scene = 0;
    // In a battle, a finger taps this vehicle kind on the choice panel after the first frames
    // (-1: nobody joins).
    int join = -1;
    // Print the usage and stop.
    bool help = false;
    // The window losing the focus pauses the game (a battle opens its pause panel).
    bool focusPause = true;
    // Seeds the shared random generator and every battle's ground, so runs repeat one battle
    // (figures and tests; unset, the game is as a player gets it).
    std::optional<int> seed;
    // Every frame steps the world by this many seconds instead of the time it took (0: the time
    // taken), so a run with a seed repeats its pictures frame for frame.
    float frameTime = 0.0f;
    // The font every label is drawn with; empty: the game's own (tests point it elsewhere).
    std::string font;
    // The room server the multiplayer button joins (ws://HOST:PORT); empty: the simulated search
    // and a battle with robots.
    std::string server;

    static constexpr int kMaxSide = 16384;
    static constexpr int kMaxFrames = std::numeric_limits<int>::max();
    static constexpr int kMaxSeed = std::numeric_limits<int>::max();

    // Unknown or malformed arguments leave `error` filled and return false.
    static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string* error);
    static const char* Usage();
};
