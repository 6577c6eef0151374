/*
 * Pins down the conventions of Transform and MathUtil: axis directions, the signs and order of
 * Euler turns, the range angles read back in, and conversion between local and world space. The
 * tests make transforms in a fresh World and mostly compare with a tolerance, because rotations
 * pass through floating-point quaternions. Expected values are worked out by hand or reached by a
 * second route.
 */
#include <gtest/gtest.h>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"

namespace {

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

class TransformTest : public ::testing::Test {
protected:
    World world;
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return world.CreateObject(name, parent)->transform();
    }
};

TEST_F(TransformTest, YawConventions) {
    Transform& t = Make("t");
    ExpectVec(t.forward(), {0, 0, 1});
    ExpectVec(t.right(), {1, 0, 0});
    ExpectVec(t.up(), {0, 1, 0});
    t.SetEulerAngles({0, 90, 0});
    ExpectVec(t.forward(), {1, 0, 0});
    t.SetEulerAngles({0, 180, 0});
    ExpectVec(t.forward(), {0, 0, -1});
    // Positive pitch about x lowers the forward axis; positive roll lifts the right axis.
    t.SetEulerAngles({90, 0, 0});
    ExpectVec(t.forward(), {0, -1, 0});
    t.SetEulerAngles({0, 0, 90});
    ExpectVec(t.right(), {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    // Angles read back wrapped into one turn: -90 gives 270, and 725 gives 725 - 720 = 5. The
    // pitches stay within 90 degrees either way, because a steeper one describes the same rotation
    // as a different triple and would not read back as entered.
    struct Case {
        glm::vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{0, -90, 0}, {0, 270, 0}},      {{-10, 0, 0}, {350, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},     {{0, 0, -0.3f}, {0, 0, 359.7f}}, {{0, 725, 0}, {0, 5, 0}},
        {{-25, 200, 10}, {335, 200, 10}},
    };
    Transform& t = Make("t");
    for (const Case& c : cases) {
        t.SetLocalEulerAngles(c.in);
        glm::vec3 e = t.localEulerAngles();
        for (int i = 0; i < 3; ++i) {
            // Checked apart from the tolerance below, which would let -0.001 pass for an expected
            // 0.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        ExpectVec(e, c.out, 1e-2f);
    }
}

TEST_F(TransformTest, EulerYawIsTheYawOfEulerAngles) {
    // Including the turns straight up and down, where the roll folds into the yaw.
    for (const glm::vec3 e : {glm::vec3(0, 0, 0), glm::vec3(0, 270, 0), glm::vec3(30, 45, 60),
                              glm::vec3(-25, 200, 10), glm::vec3(90, 30, 20), glm::vec3(-90, 120, 45)}) {
        const glm::quat q = MathUtil::Euler(e);
        // Exact equality on purpose: the yaw-only route has to agree to the last bit with the full
        // conversion.
        EXPECT_EQ(MathUtil::EulerYaw(q), MathUtil::EulerAngles(q).y) << e.x << " " << e.y << " " << e.z;
    }
}

TEST_F(TransformTest, ComposedZThenXThenY) {
    glm::quat q = MathUtil::Euler(30, 45, 60);
    // Quaternion products act from right to left, so this rolls by 60 about z first, then pitches
    // by 30 about x, then yaws by 45 about y.
    glm::quat manual = MathUtil::AngleAxis(45, {0, 1, 0}) * MathUtil::AngleAxis(30, {1, 0, 0}) *
                       MathUtil::AngleAxis(60, {0, 0, 1});
    EXPECT_NEAR(MathUtil::Angle(q, manual), 0.0f, 1e-2f);
}

TEST_F(TransformTest, WorldLocalRoundTripsThroughAParentChain) {
    Transform& a = Make("a");
    a.SetPosition({10, 0, -5});
    a.SetEulerAngles({0, 90, 0});
    a.SetLocalScale({2, 2, 2});
    Transform& b = Make("b", &a);
    // Scaled by 2 this is (2, 4, 6); the yaw of 90 turns it into (6, 4, -2), and adding a's (10,
    // 0, -5) gives (16, 4, -7).
    b.SetLocalPosition({1, 2, 3});
    // Leaves b's own position alone but makes the round trips below go through two different
    // rotations.
    b.SetLocalEulerAngles({20, 0, 10});
    // b sits 1,2,3 in a's scaled, turned frame: x 1*2 -> world -z, z 3*2 -> world +x.
    ExpectVec(b.position(), {16, 4, -7});
    for (glm::vec3 p : {glm::vec3(0), glm::vec3(5, -3, 8), glm::vec3(-100, 40, 0.5f)}) {
        ExpectVec(b.TransformPoint(b.InverseTransformPoint(p)), p, 1e-3f);
        ExpectVec(b.InverseTransformDirection(b.TransformDirection(p)), p, 1e-3f);
    }
    ExpectVec(b.TransformPoint({0, 0, 0}), b.position());
    glm::vec3 world = b.position();
    // Detaching must keep the world position, so the local one has to change from (1, 2, 3) to
    // about (16, 4, -7).
    b.SetParent(nullptr);
    ExpectVec(b.position(), world, 1e-3f);
}

TEST_F(TransformTest, TranslateRotateAndLookAt) {
    Transform& t = Make("t");
    t.SetEulerAngles({0, 90, 0});
    // Without a Space argument the move follows the object's own axes: it faces +x, so 2 along its
    // z becomes 2 along world x.
    t.Translate({0, 0, 2});
    ExpectVec(t.position(), {2, 0, 0});
    t.Translate({0, 0, 2}, Space::World);
    ExpectVec(t.position(), {2, 0, 2});
    t.Rotate({0, 1, 0}, 90);
    ExpectVec(t.forward(), {0, 0, -1});
    // About the world's x axis, a positive quarter turn takes +z to -y, and so takes the current
    // forward, -z, to +y.
    t.Rotate({1, 0, 0}, 90, Space::World);
    ExpectVec(t.forward(), {0, 1, 0});
    // The target lies straight along +z from (2, 0, 2). The up check shows that the tilt left by
    // the turns above is gone too.
    t.LookAt({2, 0, 10});
    ExpectVec(t.forward(), {0, 0, 1});
    ExpectVec(t.up(), {0, 1, 0});
}

TEST_F(TransformTest, AngleBetweenRotationsAndNormalisation) {
    EXPECT_NEAR(MathUtil::Angle(MathUtil::Euler(0, 10, 0), MathUtil::Euler(0, 100, 0)), 90.0f, 1e-2f);
    // The shorter way round is measured, across the wrap at 360: 20 degrees, not 340.
    EXPECT_NEAR(MathUtil::Angle(MathUtil::Euler(0, 350, 0), MathUtil::Euler(0, 10, 0)), 20.0f, 1e-2f);
    // A vector this short counts as zero and stays zero instead of being blown up to unit length;
    // twice that length is already normalised.
    EXPECT_EQ(MathUtil::Normalized({1e-5f, 0, 0}), glm::vec3(0));
    ExpectVec(MathUtil::Normalized({2e-5f, 0, 0}), {1, 0, 0});
}

}  // namespace
