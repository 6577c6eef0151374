#pragma once

#include <cstdint>
#include <random>

// The shared random generator. The game never seeds it; tests and tools may.
class Random {
public:
    // Uniform over [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform over [min, max); an empty or reversed range gives `min`.
    static int Range(int min, int max);
    // Uniform over [0, 1].
    static float value();
    static void InitState(std::uint32_t seed);
    static std::mt19937& Engine();
};
