#include <gtest/gtest.h>

#include "PhysicsWorld.h"

namespace {

class QueryTest : public ::testing::Test, protected PhysicsWorld {
protected:
    // Along +x from the origin: a Default-layer wall at 5, an Enemy wall at 10.
    SceneObject* near = Box("near", {5.5f, 0, 0}, {1, 4, 4});
    SceneObject* far = [this] {
        SceneObject* o = Box("far", {10.5f, 0, 0}, {1, 4, 4});
        o->layer = Layers::Enemy;
        return o;
    }();
};

TEST_F(QueryTest, ARayStopsAtItsLengthAndSeesOnlyMaskedLayers) {
    struct Case {
        float maxDistance;
        unsigned mask;
        SceneObject* expected;
        float distance;
    };
    const unsigned enemy = 1u << Layers::Enemy;
    const unsigned def = 1u << Layers::Default;
    for (Case c : {Case{Physics::kInfinity, Physics::kAllLayers, near, 5.0f},
                   Case{4.9f, Physics::kAllLayers, nullptr, 0}, Case{5.1f, def, near, 5.0f},
                   Case{Physics::kInfinity, enemy, far, 10.0f}, Case{9.9f, enemy, nullptr, 0},
                   Case{Physics::kInfinity, 1u << Layers::Player, nullptr, 0}}) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxDistance << " mask " << c.mask);
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found)
            continue;
        EXPECT_EQ(hit.gameObject, c.expected);
        EXPECT_EQ(hit.collider, c.expected->GetComponent<BoxCollider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    }
}

TEST_F(QueryTest, ARayWithoutALimitReachesFarButNotForever) {
    Box("distant", {0, 0, 9000}, {10, 10, 1});
    Box("beyond", {0, 0, -Physics::kMaxRayDistance - 100}, {10, 10, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8999.5f, 0.05f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(QueryTest, ALayerChangedAtRunTimeFiltersAtOnce) {
    far->layer = Layers::Default;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, 1u << Layers::Enemy));
    near->layer = Layers::Enemy;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::kInfinity, 1u << Layers::Enemy));
    EXPECT_EQ(hit.gameObject, near);
}

TEST_F(QueryTest, OverlapListsTouchingCollidersInCreationOrder) {
    // Made in this order, placed in another; one out of reach, one on another layer.
    SceneObject* c = Box("c", {-30, 0, 1.5f}, glm::vec3(1.0f));
    SceneObject* a = Box("a", {-30, 0, -1.5f}, glm::vec3(1.0f), 1.0f);
    SceneObject* out = Box("out", {-30, 0, 5}, glm::vec3(1.0f));
    SceneObject* b = world.CreateObject("b");
    b->transform().SetPosition({-30, 0, 0});
    b->AddComponent<SphereCollider>()->isTrigger = true;
    SceneObject* enemy = Box("enemy", {-31.5f, 0, 0}, glm::vec3(1.0f));
    enemy->layer = Layers::Enemy;

    auto colliders = [](std::initializer_list<SceneObject*> objects) {
        std::vector<Collider*> out;
        for (SceneObject* o : objects)
            out.push_back(o->GetComponent<Collider>());
        return out;
    };
    EXPECT_EQ(Physics::OverlapSphere({-30, 0, 0}, 2.0f), colliders({c, a, b, enemy}));
    EXPECT_EQ(Physics::OverlapSphere({-30, 0, 0}, 2.0f, 1u << Layers::Default), colliders({c, a, b}));
    Steps(3);  // a falls a little but stays in reach
    EXPECT_EQ(Physics::OverlapSphere({-30, 0, 0}, 2.0f, 1u << Layers::Default), colliders({c, a, b}));
    world.Destroy(c);
    Steps(1);
    EXPECT_EQ(Physics::OverlapSphere({-30, 0, 0}, 2.0f, 1u << Layers::Default), colliders({a, b}));
    (void)out;
}

}  // namespace
