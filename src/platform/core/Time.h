#pragma once

// Read access to the current world's clock, for game code.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};
