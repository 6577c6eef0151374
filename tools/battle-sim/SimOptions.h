#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What one headless battle is played with.
struct SimOptions {
    int players = 20;
    std::vector<int> robotKinds{0, 1, 2};
    // Seeds the shared random generator and the ground; unset, both follow the clock.
    std::optional<std::uint32_t> seed;
    // Game seconds.
    float timeLimit = 900.0f;
    // The kind an autopilot player joins with; unset, robots fight alone.
    std::optional<int> autopilot;
    // Watch vehicles against the ground and count debris bodies after every physics step.
    bool watchGround = false;
    // The run fails when a living vehicle was ever below ground.
    bool checkGround = false;
    // 0 easy, 1 normal, 2 hard.
    int robotDifficulty = 1;
    // The battle map (its ground), 0 to 2, as the menu's map choice.
    int map = 0;
    // The battle is played this many times in one process (with a seed, the same battle each
    // time), so its speed is taken over a longer stretch of wall time.
    int repeat = 1;
};

// Reads --players N, --robot-kinds 0,1,2, --seed S, --time-limit SECONDS, --autopilot KIND,
// --check-ground, --robot-difficulty easy|normal|hard, --map 0|1|2 and --repeat N.
// On a fault returns nothing and says why in `error`.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error);
