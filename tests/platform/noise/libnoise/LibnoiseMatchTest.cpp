/*
 * Holds GradientNoise and PerlinGenerator to libnoise bit for bit: both sides get the same random
 * points, seeds and settings, and the resulting doubles are compared as raw bytes. The random
 * engines start from fixed numbers, so a failure can be repeated with the same build. Mismatches
 * are counted throughout, but only the first five are described, which keeps a broad failure
 * readable.
 */
#include <cstdint>
#include <cstring>
#include <random>

#include <gtest/gtest.h>
#include <libnoise/module/perlin.h>
#include <libnoise/noisegen.h>

#include "platform/noise/GradientNoise.h"
#include "platform/noise/PerlinGenerator.h"

namespace {

// Stricter than ==, which takes 0.0 and -0.0 for equal; here they differ, while two NaNs with the
// same bits match.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Maps by name, so the two enums need not share numeric values. The final return is reached only
// by a value outside the three enumerators.
noise::NoiseQuality Theirs(NoiseQuality q) {
    switch (q) {
        case NoiseQuality::Fast:
            return noise::QUALITY_FAST;
        case NoiseQuality::Standard:
            return noise::QUALITY_STD;
        case NoiseQuality::Best:
            return noise::QUALITY_BEST;
    }
    return noise::QUALITY_STD;
}

constexpr NoiseQuality kQualities[] = {NoiseQuality::Fast, NoiseQuality::Standard, NoiseQuality::Best};

// Coordinates from near the lattice to far out (where the hash's multiplications wrap), both signs.
double Coordinate(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(0, 3);
    // Each scale is picked for about a quarter of the draws. A single uniform range up to 1e9
    // would hardly ever yield a coordinate near the origin.
    constexpr double kScales[] = {1.0, 50.0, 3.0e4, 1.0e9};
    return unit(rng) * kScales[scale(rng)];
}

TEST(LibnoiseMatch, CoherentNoiseIsBitIdenticalOnRandomPointsSeedsAndQualities) {
    std::mt19937_64 rng(20240611);
    // Covers the whole int range, negative seeds included.
    std::uniform_int_distribution<int> seeds(INT32_MIN, INT32_MAX);
    int mismatches = 0;
    for (int i = 0; i < 200000; ++i) {
        const double x = Coordinate(rng), y = Coordinate(rng), z = Coordinate(rng);
        const int seed = seeds(rng);
        // Takes the qualities in turn, giving each about 66,667 of the points.
        const NoiseQuality q = kQualities[i % 3];
        const double ours = GradientNoise::Coherent(x, y, z, seed, q);
        const double theirs = noise::GradientCoherentNoise3D(x, y, z, seed, Theirs(q));
        // The count rises only when the bits differ, and goes on rising after the fifth report, so
        // the final check sees the true total.
        if (!SameBits(ours, theirs) && ++mismatches <= 5)
            ADD_FAILURE() << "at (" << x << ", " << y << ", " << z << ") seed " << seed << ": " << ours
                          << " vs " << theirs;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(LibnoiseMatch, OctaveSumsAreBitIdenticalForEveryOctaveCountAndQuality) {
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> frequency(0.001, 4.0), lacunarity(1.5, 3.5), persistence(0.1, 0.9);
    std::uniform_int_distribution<int> seeds(INT32_MIN, INT32_MAX);
    int mismatches = 0;
    // The upper limit is libnoise's own, so each octave count it accepts is compared.
    for (int octaves = 1; octaves <= noise::module::PERLIN_MAX_OCTAVE; ++octaves) {
        for (NoiseQuality q : kQualities) {
            PerlinGenerator ours;
            noise::module::Perlin theirs;
            const double f = frequency(rng), l = lacunarity(rng), p = persistence(rng);
            // A random seed would almost never fall within 29 of the maximum, so it is forced
            // here: with 30 octaves, all but the first have a seed past the top.
            const int seed = octaves == 30 ? INT32_MAX : seeds(rng);  // seed + octave wraps at the top
            ours.SetFrequency(f);
            ours.SetLacunarity(l);
            ours.SetPersistence(p);
            ours.SetOctaveCount(octaves);
            ours.SetQuality(q);
            ours.SetSeed(seed);
            theirs.SetFrequency(f);
            theirs.SetLacunarity(l);
            theirs.SetPersistence(p);
            theirs.SetOctaveCount(octaves);
            theirs.SetNoiseQuality(Theirs(q));
            theirs.SetSeed(seed);
            // Both generators keep one configuration for 300 points; new settings are drawn for
            // each pair of octave count and quality.
            for (int i = 0; i < 300; ++i) {
                const double x = Coordinate(rng), y = Coordinate(rng), z = Coordinate(rng);
                if (!SameBits(ours.GetValue(x, y, z), theirs.GetValue(x, y, z)) && ++mismatches <= 5)
                    ADD_FAILURE() << octaves << " octaves at (" << x << ", " << y << ", " << z << ")";
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(LibnoiseMatch, DefaultsAreLibnoisesDefaults) {
    const PerlinGenerator ours;
    const noise::module::Perlin theirs;
    // Neither side has been configured, and the values must match exactly: a caller who sets only
    // some parameters gets libnoise's result only if the rest agree.
    EXPECT_EQ(ours.frequency(), theirs.GetFrequency());
    EXPECT_EQ(ours.lacunarity(), theirs.GetLacunarity());
    EXPECT_EQ(ours.persistence(), theirs.GetPersistence());
    EXPECT_EQ(ours.octaveCount(), theirs.GetOctaveCount());
    EXPECT_EQ(ours.seed(), theirs.GetSeed());
    EXPECT_EQ(Theirs(ours.quality()), theirs.GetNoiseQuality());
}

}  // namespace
