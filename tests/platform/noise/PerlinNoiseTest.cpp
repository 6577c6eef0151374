#include "platform/noise/PerlinNoise.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(PerlinNoise, IsAHalfAtLatticePoints) {
    for (int x = -3; x <= 3; ++x) {
        for (int y = -3; y <= 3; ++y)
            EXPECT_FLOAT_EQ(PerlinNoise::Sample(x, y), 0.5f);
    }
}

TEST(PerlinNoise, SpreadsOverZeroToOneAndStaysInside) {
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 400; ++j) {
            // The uneven steps land at varied places within the cells; x runs from -30 to about
            // 39, so negative cells are covered too.
            const float v = PerlinNoise::Sample(i * 0.173f - 30.0f, j * 0.119f + 5.0f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // A field stuck near 0.5 would pass the range checks, so the extremes must be reached as well.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
}

TEST(PerlinNoise, IsRepeatableAndSmooth) {
    float largestStep = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float x = i * 0.001f + 0.25f, y = 1.7f;
        EXPECT_EQ(PerlinNoise::Sample(x, y), PerlinNoise::Sample(x, y));
        largestStep =
            std::max(largestStep, std::abs(PerlinNoise::Sample(x + 0.001f, y) - PerlinNoise::Sample(x, y)));
    }
    // A step of 0.001 moves a smooth noise by a few thousandths at most; a jump would show here.
    EXPECT_LT(largestStep, 0.005f);
    // Rules out a constant, which would count as perfectly smooth.
    EXPECT_GT(largestStep, 0.0f);
}

// Coordinates far beyond an int's range (a river's world position times its noise factor) read
// noise like near ones, spread inside [0, 1], not values stuck at its ends.
TEST(PerlinNoise, FarCoordinatesReadNoiseInsideTheRange) {
    int inside = 0, count = 0;
    for (float far : {3.0e9f, -3.0e9f, 1.0e12f, -1.0e12f, 3.0e38f}) {
        for (int i = 0; i < 50; ++i) {
            const float v =
                PerlinNoise::Sample(far * (1.0f + static_cast<float>(i) * 1e-3f), 0.37f + 0.61f * i);
            ++count;
            ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << far << ": " << v;
            inside += v > 0.01f && v < 0.99f;
        }
    }
    EXPECT_GT(inside, count * 9 / 10);
    for (float bad : {INFINITY, -INFINITY, NAN})
        EXPECT_FLOAT_EQ(PerlinNoise::Sample(bad, bad), 0.5f);
}

}  // namespace
