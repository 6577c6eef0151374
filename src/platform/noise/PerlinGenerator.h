#pragma once

#include "platform/noise/GradientNoise.h"

// Multi-octave coherent gradient noise: octave k samples the noise at frequency × lacunarity^k
// with seed + k and weighs it by persistence^k. Values lie roughly in [−1, 1], 0 at integer
// lattice points. Settings and results match libnoise's Perlin module.
class PerlinGenerator {
public:
    static constexpr int kMaxOctaves = 30;

    double frequency() const { return frequency_; }
    double lacunarity() const { return lacunarity_; }
    double persistence() const { return persistence_; }
    int octaveCount() const { return octaves_; }
    NoiseQuality quality() const { return quality_; }
    int seed() const { return seed_; }

    void SetFrequency(double frequency) { frequency_ = frequency; }
    void SetLacunarity(double lacunarity) { lacunarity_ = lacunarity; }
    void SetPersistence(double persistence) { persistence_ = persistence; }
    // Clamped to [1, 30], the range the generator supports.
    void SetOctaveCount(int octaves);
    void SetQuality(NoiseQuality quality) { quality_ = quality; }
    void SetSeed(int seed) { seed_ = seed; }

    double GetValue(double x, double y, double z) const;

private:
    double frequency_ = 1.0;
    double lacunarity_ = 2.0;
    double persistence_ = 0.5;
    int octaves_ = 6;
    NoiseQuality quality_ = NoiseQuality::Standard;
    int seed_ = 0;
};
