#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PhysicsWorld.h"

namespace {

// Weightless bodies made of two balls at the ends of an unseen bar, laid across each other like a
// plus sign: their balls never touch, while the boxes that bound them cross at the middle.
class BoundingBoxContactAlgorithmTest : public ::testing::Test, protected PhysicsWorld {
protected:
    SceneObject* Dumbbell(const std::string& name, glm::vec3 position, glm::vec3 along, bool standing) {
        SceneObject* o = world.CreateObject(name);
        o->transform().SetPosition(position);
        for (const float end : {-2.0f, 2.0f}) {
            auto* ball = o->AddComponent<SphereCollider>();
            ball->radius = 0.5f;
            ball->center = end * along;
        }
        auto* body = o->AddComponent<Rigidbody>();
        body->mass = 100.0f;
        body->useGravity = false;
        body->freezeRotation = true;
        body->standsOnTerrain = standing;
        o->AddComponent<ContactLog>();
        return o;
    }
};

// Two bodies that stand on the terrain (vehicles) meet as their bounding boxes and are pushed
// apart; any other two compounds meet part by part, so the same pair passes through.
TEST_F(BoundingBoxContactAlgorithmTest, StandingBodiesMeetAsTheirBoundsAndOthersByTheirParts) {
    for (const bool standing : {true, false}) {
        SCOPED_TRACE(standing ? "standing" : "not standing");
        SceneObject* a = Dumbbell("a", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, standing);
        SceneObject* b = Dumbbell("b", {0.0f, 0.3f, 0.0f}, {0.0f, 0.0f, 1.0f}, standing);
        Seconds(1.0f);
        const auto& hitsA = a->GetComponent<ContactLog>()->collisions;
        const auto& hitsB = b->GetComponent<ContactLog>()->collisions;
        const float apart = std::abs(b->transform().position().y - a->transform().position().y);
        if (standing) {
            ASSERT_EQ(hitsA.size(), 1u);
            ASSERT_EQ(hitsB.size(), 1u);
            EXPECT_EQ(hitsA[0].gameObject, b);
            // Pushed up and down out of each other's box (one unit high each).
            EXPECT_GT(apart, 0.95f);
            EXPECT_NEAR(a->transform().position().x, 0.0f, 1e-3f);
        } else {
            EXPECT_TRUE(hitsA.empty());
            EXPECT_TRUE(hitsB.empty());
            EXPECT_NEAR(apart, 0.3f, 1e-4f);
        }
        world.Destroy(a);
        world.Destroy(b);
        Steps(1);
    }
}

// A box (alone, or offset from its object as a wreck's parts are) dropped onto the middle of a
// standing body lands on top of its bounds; the same box falls between the balls of a body that
// does not stand on the terrain.
TEST_F(BoundingBoxContactAlgorithmTest, ABoxDroppedOnAStandingBodyLandsOnItsBounds) {
    struct Case {
        const char* name;
        bool standing;
        glm::vec3 boxCenter;
    };
    for (const Case& c : {Case{"standing, lone box", true, glm::vec3(0.0f)},
                          Case{"standing, offset box", true, glm::vec3(0.0f, 0.0f, 0.2f)},
                          Case{"not standing, lone box", false, glm::vec3(0.0f)}}) {
        SCOPED_TRACE(c.name);
        SceneObject* holder = Dumbbell("holder", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, c.standing);
        holder->GetComponent<Rigidbody>()->isKinematic = true;
        SceneObject* box = Box("box", {0.0f, 2.0f, -0.2f}, glm::vec3(0.4f), 10.0f);
        box->GetComponent<BoxCollider>()->center = c.boxCenter;
        box->GetComponent<Rigidbody>()->freezeRotation = true;
        Seconds(1.5f);
        const float bottom = box->transform().position().y - 0.2f;
        if (c.standing)
            EXPECT_NEAR(bottom, 0.5f, 0.05f);
        else
            EXPECT_LT(bottom, -1.0f);
        world.Destroy(holder);
        world.Destroy(box);
        Steps(1);
    }
}

// Driven into a standing one along its length, a standing body stops at the other's box: their
// boxes overlap by no more than one step's travel (0.2) and end touching, give or take Bullet's
// slop.
TEST_F(BoundingBoxContactAlgorithmTest, ADrivenStandingBodyStopsAtTheOthersBox) {
    SceneObject* mover = Dumbbell("mover", {-8.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true);
    SceneObject* still = Dumbbell("still", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, true);
    still->GetComponent<Rigidbody>()->isKinematic = true;
    float closest = 1e9f;
    for (int i = 0; i < 100; ++i) {
        mover->GetComponent<Rigidbody>()->SetVelocity({10.0f, 0.0f, 0.0f});
        Steps(1);
        closest = std::min(closest, still->transform().position().x - mover->transform().position().x);
    }
    // The mover's box reaches 2.5 ahead of its centre, the still one's 0.5 behind its own.
    EXPECT_GT(closest, 3.0f - 0.2f - 1e-3f);
    EXPECT_NEAR(still->transform().position().x - mover->transform().position().x, 3.0f, 0.05f);
    EXPECT_FALSE(mover->GetComponent<ContactLog>()->collisions.empty());
}

}  // namespace
