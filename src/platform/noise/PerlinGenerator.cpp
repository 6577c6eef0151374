/*
 * Sums octaves of GradientNoise, raising the frequency and scaling the weight after each one.
 */
#include "platform/noise/PerlinGenerator.h"

#include <algorithm>
#include <cstdint>

void PerlinGenerator::SetOctaveCount(int octaves) {
    octaves_ = std::clamp(octaves, 1, kMaxOctaves);
}

double PerlinGenerator::GetValue(double x, double y, double z) const {
    double value = 0.0;
    double weight = 1.0;
    x *= frequency_;
    y *= frequency_;
    z *= frequency_;
    for (int k = 0; k < octaves_; ++k) {
        // Seeds wrap in 32 bits, as the lattice hash does.
        const auto seed = static_cast<int>(static_cast<std::uint32_t>(seed_) + static_cast<std::uint32_t>(k));
        // Only the arguments are wrapped; x, y and z themselves keep scaling unwrapped.
        value += GradientNoise::Coherent(GradientNoise::ToInt32Range(x), GradientNoise::ToInt32Range(y),
                                         GradientNoise::ToInt32Range(z), seed, quality_) *
                 weight;
        x *= lacunarity_;
        y *= lacunarity_;
        z *= lacunarity_;
        weight *= persistence_;
    }
    // Not divided by the total weight: six octaves at persistence 0.5 weigh 1.96875 together.
    return value;
}
