/*
 * Flies a plane that drops crates in a bare world and checks its circling, its changes of aim and
 * the timing of its drops. The random seed is fixed, so each run sees the same aims and intervals.
 * Tests step the world at 120 frames per second and read the plane's state or count the Gift
 * objects, a new one marking a drop.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "vehicles/Gift.h"
#include "vehicles/Plane.h"

namespace {

class PlaneTest : public ::testing::Test {
protected:
    World world;
    // Created from world, so it must be declared after it: members are initialised in the order of
    // their declaration. The template itself does not count as a crate in the world.
    SceneObject* crate = world.CreateTemplate("crate");
    Plane* plane = nullptr;

    void SetUp() override {
        Random::InitState(5);
        crate->AddComponent<Gift>();
        SceneObject* object = world.CreateObject("plane");
        object->transform().SetPosition({100, 80, 100});
        plane = object->AddComponent<Plane>();
        plane->props = {Ref<SceneObject>(crate)};
    }
    void Run(double seconds) {
        // Rounds to whole frames: 0.01 s gives 1 frame, 0.2 s gives 24.
        for (int i = 0, n = static_cast<int>(seconds * 120 + 0.5); i < n; ++i)
            world.Step(1.0f / 120.0f);
    }
    std::size_t Crates() const { return world.FindObjectsOfType<Gift>().size(); }
};

TEST_F(PlaneTest, StartsLevelAtItsHeightAimingInsideTheTile) {
    Run(0.01);
    EXPECT_EQ(plane->speedValue(), 20.0f);
    glm::vec3 aim = plane->aimPoint();
    EXPECT_EQ(aim.y, 80.0f);
    EXPECT_GE(aim.x, 0.0f);
    EXPECT_LE(aim.x, 200.0f);
    EXPECT_GE(aim.z, 0.0f);
    EXPECT_LE(aim.z, 200.0f);
}

TEST_F(PlaneTest, KeepsTheAimOnItsRightAndCirclesItClockwise) {
    Run(0.2);
    // Angular position about the aim, seen from above with +x right and +z up: clockwise means
    // the angle from +x decreases.
    double turned = 0.0;
    glm::vec3 aim = plane->aimPoint();
    auto bearing = [&] {
        glm::vec3 p = plane->transform().position();
        return std::atan2(p.z - aim.z, p.x - aim.x);
    };
    double last = bearing();
    // Ends at the next change of aim, since the bearing is measured about one fixed point, or
    // after 5 s.
    for (int i = 0; i < 600 && plane->aimPoint() == aim; ++i) {
        world.Step(1.0f / 120.0f);
        glm::vec3 p = plane->transform().position();
        glm::vec3 toAim = aim - p;
        toAim.y = 0;
        // Above 0.9 means that the aim lies within about 26 degrees of straight right; height is
        // left out of it.
        float side = glm::dot(glm::normalize(toAim), plane->transform().right());
        ASSERT_GT(side, 0.9f) << "the aim is not on the plane's right";
        EXPECT_NEAR(p.y, 80.0f, 1e-3f);
        double now = bearing();
        double step = now - last;
        // atan2 jumps by a full turn where the bearing crosses ±pi. Going from -3.1 to 3.1 looks
        // like a step of 6.2, but less 2 pi it is the true -0.083.
        if (step > M_PI)
            step -= 2 * M_PI;
        if (step < -M_PI)
            step += 2 * M_PI;
        turned += step;
        last = now;
    }
    EXPECT_LT(turned, -0.5);  // clockwise: the bearing keeps falling
}

TEST_F(PlaneTest, ReaimsEveryTenSeconds) {
    Run(0.01);
    glm::vec3 first = plane->aimPoint();
    // 1189 frames in all are 9.91 s, just before the change; the 24 that follow reach 10.11 s,
    // just after it.
    Run(9.9);
    EXPECT_EQ(plane->aimPoint(), first);
    Run(0.2);
    EXPECT_NE(plane->aimPoint(), first);
}

TEST_F(PlaneTest, DropsAtWholeSecondIntervalsFromTenToThirtyNine) {
    std::vector<double> drops;
    std::size_t seen = 0;
    for (int frame = 0; frame < 120 * 600; ++frame) {
        world.Step(1.0f / 120.0f);
        if (Crates() != seen) {
            seen = Crates();
            drops.push_back(world.clock().time);
        }
    }
    // With at most about 39 s between drops, 600 s hold at least 15, so 14 leaves one to spare.
    ASSERT_GE(drops.size(), 14u);
    double previous = 0.0;
    for (double t : drops) {
        double interval = t - previous;
        EXPECT_GE(interval, 10.0 - 1e-3);
        // A drop is seen only at the end of a frame, so an interval can read up to 1/120 s off;
        // the further 1e-3 covers rounding.
        EXPECT_LT(interval, 39.0 + 1.0 / 120 + 1e-3);
        EXPECT_NEAR(interval, std::round(interval), 1.0 / 120 + 1e-3) << "not a whole second";
        previous = t;
    }
}

TEST_F(PlaneTest, WithoutPropsItDropsNothing) {
    plane->props.clear();
    // More than twice the longest interval, so drops would have come due.
    Run(100);
    EXPECT_EQ(Crates(), 0u);
}

}  // namespace
