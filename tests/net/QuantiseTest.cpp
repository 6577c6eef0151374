/*
 * Takes numbers through the quantisers and back and checks how far they move. A table gives each
 * scalar its range, its step and a function for the whole trip, so one test holds them to the same
 * bound; angles and rotations are tested apart, because different inputs can mean the same thing
 * there. A value that has been through once must not move again, so repeated trips add no error.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "net/Quantise.h"

using namespace net;

namespace {

struct Scalar {
    const char* name;
    float low, high, step;
    std::function<float(float)> trip;
};

template <class Q, class D>
std::function<float(float)> Trip(Q quantise, D dequantise) {
    return [=](float x) { return dequantise(quantise(x)); };
}

const std::vector<Scalar>& Scalars() {
    // Velocity goes through as a vector with x in all three axes, and [1] reads one of them back.
    // Its upper end is 32767 steps because 16 signed bits reach one step less far upward than
    // downward.
    static const std::vector<Scalar> scalars = {
        {"position", kPositionMin, kPositionMax, kPositionStep,
         Trip(QuantisePositionAxis, DequantisePositionAxis)},
        {"signed", -1.0f, 1.0f, 1.0f / 127, Trip(QuantiseSigned, DequantiseSigned)},
        {"unit", 0.0f, 1.0f, 1.0f / 255, Trip(QuantiseUnit, DequantiseUnit)},
        {"velocity", -512.0f, 32767 * kVelocityStep, kVelocityStep,
         [](float x) { return DequantiseVelocity(QuantiseVelocity(glm::vec3(x)))[1]; }},
        {"height", 0.0f, 655.35f, kHeightStep, Trip(QuantiseHeight, DequantiseHeight)},
        {"fraction", 0.0f, 1.0f, 1.0f / 65535, Trip(QuantiseFraction, DequantiseFraction)},
        {"scale", 0.0f, 65535.0f / 256, 1.0f / 256, Trip(QuantiseScale, DequantiseScale)},
    };
    return scalars;
}

// The angle between two rotations, radians.
float Between(const glm::quat& a, const glm::quat& b) {
    // The absolute value makes q and -q the same rotation, and min keeps a dot product rounded to
    // just above 1 from turning acos into NaN.
    return 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)))));
}

}  // namespace

// Within half a step inside the range, the nearest end outside it, 0 for NaN, and a value on
// the grid stays where it is.
TEST(QuantiseTest, ScalarsKeepTheirErrorBound) {
    std::mt19937 random(7);
    for (const Scalar& s : Scalars()) {
        SCOPED_TRACE(s.name);
        std::uniform_real_distribution<float> inside(s.low, s.high);
        float worst = 0.0f;
        for (int i = 0; i < 20000; ++i) {
            const float x = inside(random);
            const float back = s.trip(x);
            worst = std::max(worst, std::fabs(back - x));
            ASSERT_EQ(s.trip(back), back) << x;
        }
        // The extra thousandth leaves room for float rounding.
        EXPECT_LE(worst, s.step * 0.5f * 1.001f);
        // Among 20000 inputs some land nearly half a step off the grid, so a much smaller worst
        // error would mean that the table's step is too large.
        EXPECT_GT(worst, s.step * 0.4f) << "the step is finer than claimed";
        EXPECT_NEAR(s.trip(s.low - 1000.0f), s.low, s.step * 0.5f);
        EXPECT_NEAR(s.trip(s.high + 1000.0f), s.high, s.step * 0.5f);
        EXPECT_NEAR(s.trip(std::numeric_limits<float>::quiet_NaN()), 0.0f, s.step * 0.5f);
        EXPECT_NEAR(s.trip(std::numeric_limits<float>::infinity()), s.high, s.step * 0.5f);
    }
}

TEST(QuantiseTest, AnglesWrapAndKeepHalfAStep) {
    const float step = 2.0f * std::numbers::pi_v<float> / 65536;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> any(-20.0f, 20.0f);
    for (int i = 0; i < 20000; ++i) {
        const float a = any(random);
        const float back = DequantiseAngle(QuantiseAngle(a));
        // The angle may come back whole turns away: 20 rad can return as 20 - 6π, about 1.15. The
        // remainder drops those turns and leaves the rounding error.
        const float error = std::remainder(back - a, 2.0f * std::numbers::pi_v<float>);
        ASSERT_LE(std::fabs(error), step * 0.5f + 4e-6f) << a;
        ASSERT_EQ(QuantiseAngle(back), QuantiseAngle(a)) << a;
    }
    EXPECT_EQ(QuantiseAngle(std::numbers::pi_v<float>), QuantiseAngle(-std::numbers::pi_v<float>));
    EXPECT_EQ(QuantiseAngle(std::numeric_limits<float>::infinity()), 0);
}

// Random rotations, the axes, and rotations where two components tie for the largest.
TEST(QuantiseTest, RotationsKeepTheirErrorBoundAndSettle) {
    std::mt19937 random(11);
    std::normal_distribution<float> normal;
    // The quarter turn has w and y both at 0.7071 and the last entry has four components of size
    // 0.5, so rounding could change which one counts as the largest.
    std::vector<glm::quat> rotations = {
        {1, 0, 0, 0},
        {0, 1, 0, 0},
        {0, 0, 1, 0},
        {0, 0, 0, 1},
        {-1, 0, 0, 0},
        glm::angleAxis(std::numbers::pi_v<float> / 2, glm::vec3(0, 1, 0)),
        {0.5f, 0.5f, -0.5f, 0.5f},
    };
    for (int i = 0; i < 50000; ++i)
        rotations.push_back(
            glm::normalize(glm::quat(normal(random), normal(random), normal(random), normal(random))));
    float worst = 0.0f;
    for (const glm::quat& q : rotations) {
        const std::uint32_t code = QuantiseRotation(q);
        ASSERT_TRUE(IsQuantisedRotation(code)) << code;
        const glm::quat back = DequantiseRotation(code);
        EXPECT_NEAR(glm::length(back), 1.0f, 1e-5f);
        worst = std::max(worst, Between(back, q));
        ASSERT_EQ(QuantiseRotation(back), code);
        ASSERT_EQ(QuantiseRotation(-q), code) << "q and -q are one rotation";
    }
    EXPECT_LT(worst * 180.0f / std::numbers::pi_v<float>, 0.25f);
    // A zero quaternion has no direction to normalise, so it takes the code of no rotation.
    EXPECT_EQ(QuantiseRotation(glm::quat(0, 0, 0, 0)), QuantiseRotation(glm::quat(1, 0, 0, 0)));
}

// Codes the decoder must refuse: a component past 1022, components too large for a unit
// quaternion, a rebuilt component smaller than another.
TEST(QuantiseTest, RotationCodesOffTheGridAreRecognised) {
    // 511 is the middle of 0 to 1022, so zero is exact and both signs reach equally far. Ten bits
    // can also hold 1023, which is left without a meaning.
    const std::uint32_t zero = 511;
    const auto code = [](std::uint32_t largest, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return largest << 30 | a << 20 | b << 10 | c;
    };
    EXPECT_TRUE(IsQuantisedRotation(code(3, zero, zero, zero)));
    EXPECT_FALSE(IsQuantisedRotation(code(3, 1023, zero, zero)));
    EXPECT_FALSE(IsQuantisedRotation(code(0, zero, zero, 1023)));
    // 1022 stands for 1/√2, so the three squares add up to 1.5 and leave nothing for the fourth
    // component.
    EXPECT_FALSE(IsQuantisedRotation(code(3, 1022, 1022, 1022)));
    // Two components of 0.69 rebuild a third of 0.2: not the largest.
    EXPECT_FALSE(IsQuantisedRotation(code(2, 1010, 1010, zero)));
}
