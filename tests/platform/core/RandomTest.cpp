#include <gtest/gtest.h>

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

}  // namespace
