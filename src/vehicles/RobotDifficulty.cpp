/*
 * Holds the robots' difficulty presets and picks one by level number.
 */
#include "vehicles/RobotDifficulty.h"

RobotDifficulty RobotDifficulty::Easy() {
    return {.searchRadius = 30.0f,
            .reactionTime = 2.0f,
            .aimError = 8.0f,
            .aimErrorShrink = 0.7f,
            .leadTarget = false};
}

RobotDifficulty RobotDifficulty::Normal() {
    // Empty braces take the struct's member defaults, so changing those changes normal robots.
    return {};
}

RobotDifficulty RobotDifficulty::Hard() {
    return {.searchRadius = 55.0f,
            .reactionTime = 0.5f,
            .aimError = 0.0f,
            .aimErrorShrink = 1.0f,
            .leadTarget = true};
}

RobotDifficulty RobotDifficulty::Level(int level) {
    // Levels below 0 count as easy, those above 2 as hard.
    if (level <= 0)
        return Easy();
    return level == 1 ? Normal() : Hard();
}
