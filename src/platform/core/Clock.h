#pragma once

// The world's sense of time. Game time is scaled by `timeScale`; unscaled time is not.
struct Clock {
    float deltaTime = 0.0f;          // this frame (the fixed step length inside a fixed step)
    float unscaledDeltaTime = 0.0f;  // this frame, real seconds
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    double time = 0.0;          // game seconds since the world began
    double unscaledTime = 0.0;  // real seconds since the world began
    double fixedTime = 0.0;     // game time of the last fixed step
    long frameCount = 0;
    int targetFrameRate = -1;  // frames per second the windowed loop aims at; -1: as fast as it can
    bool inFixedStep = false;
    unsigned pauseHolds = 0;  // reasons holding scaled time still (Pause)
};
