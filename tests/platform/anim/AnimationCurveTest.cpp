/*
 * Checks curve evaluation against values that can be worked out by hand: straight lines, the
 * smooth step and a cubic. Times outside the keys must give the nearest end's value, and curves
 * with no key, one key or two keys at one time must still give finite results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/AnimationCurve.h"

namespace {

struct Sample {
    float time;
    float expected;
};

void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples)
        EXPECT_NEAR(curve.Evaluate(s.time), s.expected, 1e-5f) << "at t = " << s.time;
}

TEST(AnimationCurveTest, LinearFollowsTheLineAndHoldsItsEnds) {
    ExpectSamples(AnimationCurve::Linear(0, 0, 1, 1),
                  {{-3.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {7.0f, 1.0f}});
    // A falling line that does not start at zero: its slope is (2 - 10) / (6 - 2) = -2, so t = 3
    // gives 10 - 2 = 8 and t = 5 gives 4.
    ExpectSamples(AnimationCurve::Linear(2, 10, 6, 2),
                  {{1.0f, 10.0f}, {3.0f, 8.0f}, {5.0f, 4.0f}, {9.0f, 2.0f}});
}

TEST(AnimationCurveTest, EaseInOutIsTheSmoothStepBetweenItsEnds) {
    const AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 2, 4);
    for (float t : {0.2f, 0.5f, 1.0f, 1.7f}) {
        // Time is scaled to 0..1 over the two-second span. At t = 0.5, s is 0.25, the smooth step
        // is 0.15625 and the expected value is 0.625.
        const float s = t / 2.0f;
        EXPECT_NEAR(c.Evaluate(t), 4.0f * (3 * s * s - 2 * s * s * s), 1e-5f) << t;
    }
    ExpectSamples(c, {{-1.0f, 0.0f}, {3.0f, 4.0f}});
}

TEST(AnimationCurveTest, HermiteWithTangentsReproducesACubicExactly) {
    // Keys on t^3 with its slopes 3t^2: a cubic Hermite span reproduces the cubic itself.
    AnimationCurve c;
    c.AddKey({2.0f, 8.0f, 12.0f, 12.0f});  // added out of order on purpose
    c.AddKey({0.0f, 0.0f, 0.0f, 0.0f});
    c.AddKey({1.0f, 1.0f, 3.0f, 3.0f});
    ASSERT_EQ(c.length(), 3);
    // The key at time 1 was added last, so finding it in the middle shows that AddKey keeps the
    // keys sorted by time.
    EXPECT_EQ(c.keys()[1].time, 1.0f);
    for (float t : {0.1f, 0.5f, 0.9f, 1.3f, 1.5f, 1.99f})
        EXPECT_NEAR(c.Evaluate(t), t * t * t, 1e-4f) << t;
}

TEST(AnimationCurveTest, DegenerateCurvesGiveFiniteValues) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve({{1.0f, 3.0f, 0.0f, 0.0f}}).Evaluate(-5.0f), 3.0f);
    // Both keys lie at time 1, so the span has zero length and dividing by it would give no finite
    // value. Past that time the second key's value, 5, holds.
    const AnimationCurve sameTime = AnimationCurve::Linear(1, 2, 1, 5);
    for (float t : {0.0f, 1.0f, 2.0f})
        EXPECT_TRUE(std::isfinite(sameTime.Evaluate(t))) << t;
    EXPECT_EQ(sameTime.Evaluate(2.0f), 5.0f);
    // A NaN time must not read between the keys (it compares false with all of them).
    EXPECT_EQ(AnimationCurve::Linear(0, 2, 1, 4).Evaluate(std::nanf("")), 2.0f);
}

}  // namespace
