/*
 * Supplies terrain heights from a Perlin generator set up once in the constructor; without a given
 * seed, the clock provides one.
 */
#include "terrain/NoiseProvider.h"

#include <chrono>

NoiseProvider::NoiseProvider() : NoiseProvider(SeedFromClock()) {}

NoiseProvider::NoiseProvider(int seed) {
    PerlinNoiseGenerator.SetFrequency(1.0);
    PerlinNoiseGenerator.SetLacunarity(2.0);
    PerlinNoiseGenerator.SetPersistence(0.5);
    PerlinNoiseGenerator.SetOctaveCount(6);
    PerlinNoiseGenerator.SetQuality(NoiseQuality::Standard);
    PerlinNoiseGenerator.SetSeed(seed);
}

float NoiseProvider::GetValue(float x, float z) const {
    // Maps -1 to 0, 0 to 0.5 and 1 to 1; nothing is clamped.
    return static_cast<float>(PerlinNoiseGenerator.GetValue(x, 0.0, z) * 0.5 + 0.5);
}

int NoiseProvider::SeedFromClock() {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    // Whole seconds, so providers made within the same second share a seed.
    return static_cast<int>(seconds.count());
}
