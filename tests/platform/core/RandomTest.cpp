#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"

namespace {

TEST(RandomTest, FloatRangeIncludesBothEndsAndStaysInside) {
    Random::InitState(1);
    for (int i = 0; i < 10000; ++i) {
        float v = Random::Range(50.0f, 150.0f);
        ASSERT_GE(v, 50.0f);
        ASSERT_LE(v, 150.0f);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, IntRangeExcludesMaxAndHandlesEmptyRanges) {
    Random::InitState(2);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 3000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[static_cast<std::size_t>(v)];
    }
    for (int count : seen)
        EXPECT_GT(count, 800);
    EXPECT_EQ(Random::Range(0, 0), 0);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    float a = Random::value();
    int b = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

// The draws every build must make from one seed, so the desktop and the browser build play the
// same battle: the standard's engine, then this game's own rule for integers (a draw past the last
// whole multiple of the span is drawn again) and for fractions. Worked out apart from the game's
// code, from the engine's definition.
TEST(RandomTest, EveryBuildDrawsTheSameFromOneSeed) {
    struct Case {
        std::uint32_t seed;
        int min, max;
        std::vector<int> draws;
    };
    const Case cases[] = {
        {7, 0, 10, {5, 2, 1, 6, 3, 7}},
        {7, 3, 10, {8, 9, 9, 4, 4, 7}},
        {2024, -5, 5, {-3, -5, -1, -5, -2, -5}},
        {99, INT32_MIN, INT32_MAX, {739930753, 955800611, -51202887, 1425706152, 1397991113, 1005291240}},
        // The first draw of seed 4 lies past the last whole span and is drawn again.
        {4, INT32_MIN, 1 << 30, {202860983, -1405762875, 922627671}},
    };
    for (const Case& c : cases) {
        Random::InitState(c.seed);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.draws.size(); ++i)
            got.push_back(Random::Range(c.min, c.max));
        EXPECT_EQ(got, c.draws) << "seed " << c.seed << ", [" << c.min << ", " << c.max << ")";
    }

    Random::InitState(42);
    EXPECT_FLOAT_EQ(Random::Range(0.0f, 100.0f), 37.454011f);
    EXPECT_FLOAT_EQ(Random::value(), 0.79654298f);
    std::mt19937 own(42);
    EXPECT_DOUBLE_EQ(Random::Fraction(own), 0.37454011430963874);
    EXPECT_EQ(Random::Range(own, 0, 1000), 67);
}

}  // namespace
