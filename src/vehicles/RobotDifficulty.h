#pragma once

// How well robots fight. Normal is the robot as it always was: it searches 40 units around
// itself once a second and aims at where its target stands. Easy robots look less far and less
// often and miss by a few units at first, closer with each shot at the same target, as an
// artillery crew walks its fire in. Hard robots look farther and more often and lead a moving
// target by the shell's time of flight.
struct RobotDifficulty {
    float searchRadius = 40.0f;
    // Seconds between two searches, and before the first.
    float reactionTime = 1.0f;
    // Distance of the first aiming point from the target; 0 aims true.
    float aimError = 0.0f;
    // The error is multiplied by this after each shot at the same target.
    float aimErrorShrink = 1.0f;
    bool leadTarget = false;

    static RobotDifficulty Easy();
    static RobotDifficulty Normal();
    static RobotDifficulty Hard();
    // 0 easy, 1 normal, 2 hard.
    static RobotDifficulty Level(int level);
};
