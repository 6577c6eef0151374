#pragma once

#include <cstdint>
#include <random>

// The shared random generator. The game never seeds it; tests and tools may.
// The engine is the standard's Mersenne Twister, whose draws every library gives alike; the
// distributions over it are this game's own, so one seed plays one battle in every build.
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

    // The same integer rule on a generator of one's own.
    static int Range(std::mt19937& engine, int min, int max);
    // Uniform over [0, 1) on a generator of one's own.
    static double Fraction(std::mt19937& engine);
};
