/*
 * Checks PerlinGenerator against its definition, a weighted sum of GradientNoise octaves, and then
 * for its zeros, its dependence on the seed and its clamping. SixOctaves supplies the shared
 * configuration; OctaveSum hard-codes the same frequency, lacunarity, persistence and octave
 * count, so the two must change together.
 */
#include "platform/noise/PerlinGenerator.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/noise/GradientNoise.h"

namespace {

PerlinGenerator SixOctaves(int seed) {
    PerlinGenerator g;
    g.SetFrequency(1.0);
    g.SetLacunarity(2.0);
    g.SetPersistence(0.5);
    g.SetOctaveCount(6);
    g.SetQuality(NoiseQuality::Standard);
    g.SetSeed(seed);
    return g;
}

// The generator's definition written out: octave k is gradient noise at 2^k × p with seed + k,
// weighed by 0.5^k.
double OctaveSum(double x, double y, double z, int seed) {
    double sum = 0.0;
    for (int k = 0; k < 6; ++k) {
        // ldexp gives exact powers of two, so scaling adds no error of its own: octave 3 samples
        // at 8 × p and weighs 1/8.
        const double f = std::ldexp(1.0, k);
        sum += std::ldexp(1.0, -k) *
               GradientNoise::Coherent(x * f, y * f, z * f, seed + k, NoiseQuality::Standard);
    }
    return sum;
}

TEST(PerlinGenerator, EqualsTheWeightedSumOfItsOctaves) {
    const PerlinGenerator g = SixOctaves(1234);
    // Four times (1.25, 0, 0.5) is the lattice point (5, 0, 2), so its octaves from 2 up add
    // nothing; the other points stay off the lattice in all six.
    const double points[][3] = {{0.3, 0.0, 0.7}, {1.25, 0.0, 0.5}, {-2.6, 1.1, 3.9}, {0.01, 0.0, 0.99}};
    for (const auto& p : points) {
        EXPECT_NEAR(g.GetValue(p[0], p[1], p[2]), OctaveSum(p[0], p[1], p[2], 1234), 1e-12)
            << p[0] << ", " << p[1] << ", " << p[2];
    }
}

TEST(PerlinGenerator, IsZeroAtIntegerLatticePointsForAnySeed) {
    for (int seed : {0, 1, 1700000000, -5}) {
        const PerlinGenerator g = SixOctaves(seed);
        for (int x = -2; x <= 2; ++x) {
            for (int z = -2; z <= 2; ++z) {
                // Doubling keeps whole coordinates whole in each octave, where gradient noise
                // vanishes, so the sum is exactly zero and needs no tolerance.
                EXPECT_EQ(g.GetValue(x, 0, z), 0.0) << "seed " << seed << " at " << x << ", " << z;
            }
        }
    }
}

TEST(PerlinGenerator, SeedDecidesTheValues) {
    const PerlinGenerator a = SixOctaves(42), b = SixOctaves(42), c = SixOctaves(43);
    int differing = 0;
    for (int i = 0; i < 20; ++i) {
        const double x = 0.137 * i, z = 0.071 * i + 0.3;
        EXPECT_EQ(a.GetValue(x, 0, z), b.GetValue(x, 0, z));
        if (a.GetValue(x, 0, z) != c.GetValue(x, 0, z))
            ++differing;
    }
    // Leaves room for two chance agreements among the twenty points.
    EXPECT_GE(differing, 18);
}

TEST(PerlinGenerator, KeepsItsSettingsAndClampsTheOctaveCount) {
    PerlinGenerator g = SixOctaves(7);
    EXPECT_EQ(g.octaveCount(), 6);
    EXPECT_EQ(g.quality(), NoiseQuality::Standard);
    g.SetQuality(NoiseQuality::Best);
    EXPECT_EQ(g.quality(), NoiseQuality::Best);
    // Counts out of range are pulled to the nearest limit, 1 or 30.
    g.SetOctaveCount(0);
    EXPECT_EQ(g.octaveCount(), 1);
    g.SetOctaveCount(99);
    EXPECT_EQ(g.octaveCount(), 30);
}

}  // namespace
