/*
 * Checks ray and sphere queries against distances worked out by hand from box faces and sphere
 * surfaces. The fixture supplies two walls along +x on different layers; tests that need a clean
 * scene for each case build their own World and Physics instead. Many tests change something and
 * query again without a step, because a query has to see the scene as it is at that moment. Tables
 * of cases pair a change or a ray with the expected hit, and a null object or a distance of 0
 * stands for a miss.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsWorld.h"

namespace {

class QueryTest : public ::testing::Test, protected PhysicsWorld {
protected:
    // Along +x from the origin: a Default-layer wall at 5, an Enemy wall at 10.
    SceneObject* near = Box("near", {5.5f, 0, 0}, {1, 4, 4});
    // Built by a lambda so that the layer is set before the test body runs. Members initialise in
    // declaration order, so near is created before far.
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
    // A mask has one bit per layer, at the position given by the layer's number.
    const unsigned enemy = 1u << Layers::Enemy;
    const unsigned def = 1u << Layers::Default;
    // The near faces lie at 5 and 10, half a unit before the centres. Lengths of 4.9 and 9.9
    // therefore just miss and 5.1 just reaches, while the enemy mask lets the ray pass through the
    // first wall to the second.
    for (Case c : {Case{Physics::kInfinity, Physics::kAllLayers, near, 5.0f},
                   Case{4.9f, Physics::kAllLayers, nullptr, 0}, Case{5.1f, def, near, 5.0f},
                   Case{Physics::kInfinity, enemy, far, 10.0f}, Case{9.9f, enemy, nullptr, 0},
                   Case{Physics::kInfinity, 1u << Layers::Player, nullptr, 0}}) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxDistance << " mask " << c.mask);
        RaycastHit hit;
        // The direction has length 2 on purpose: distances are in world units whatever its length,
        // so the wall is at 5 and not at 2.5.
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
    // The face towards the origin lies 99.5 units past kMaxRayDistance, so even a ray with no
    // limit given stops short of it.
    Box("beyond", {0, 0, -Physics::kMaxRayDistance - 100}, {10, 10, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The box is 1 deep around 9000, which puts its front at 8999.5. The tolerance is wider than
    // elsewhere because the distance is so long.
    EXPECT_NEAR(hit.distance, 8999.5f, 0.05f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(QueryTest, ARayFromOutsideEverythingMeetsWhatLiesOnItsWay) {
    // Rays that start beyond all bodies, enter them, pass beside them or leave them.
    struct Case {
        glm::vec3 origin, direction;
        SceneObject* expected;
        float distance;
    };
    // From (-20, 25) the ray goes down one unit for each unit along x and meets the wall's face at
    // (5, 0), after 25 units on both axes.
    const float diagonal = std::sqrt(2.0f) * 25.0f;
    for (Case c : {Case{{-50, 0, 0}, {1, 0, 0}, near, 55.0f}, Case{{-50, 0, 0}, {-1, 0, 0}, nullptr, 0},
                   Case{{-50, 100, 0}, {1, 0, 0}, nullptr, 0}, Case{{-20, 25, 1}, {1, -1, 0}, near, diagonal},
                   Case{{30, 0, 0}, {-1, 0, 0}, far, 19.0f}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.origin.x << " " << c.origin.y << " " << c.origin.z);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found)
            continue;
        EXPECT_EQ(hit.gameObject, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

TEST_F(QueryTest, ALayerChangedAtRunTimeFiltersAtOnce) {
    // The layer is a plain field, so the query itself must notice the new value, with no step and
    // no call to announce it.
    far->layer = Layers::Default;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, 1u << Layers::Enemy));
    near->layer = Layers::Enemy;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::kInfinity, 1u << Layers::Enemy));
    EXPECT_EQ(hit.gameObject, near);
}

// A query follows what changed since the one before it, however far up the change was made.
TEST_F(QueryTest, AQuerySeesChangesMadeAboveAColliderSinceTheLastQuery) {
    struct Case {
        const char* change;
        void (*apply)(Transform& holder, Transform& part, Transform& elsewhere);
        // The part starts at 15 + 5 = 20, and its face, half a unit nearer, gives the 19.5 of the
        // unchanged case.
        float distance;  // to the part along +z from the origin; 0 when missed
    };
    const Case cases[] = {
        {"nothing", [](Transform&, Transform&, Transform&) {}, 19.5f},
        {"holder moved",
         [](Transform& h, Transform&, Transform&) {
             // The part comes along: 5 + 5 - 0.5 = 9.5.
             h.SetPosition({0, 0, 5});
         },
         9.5f},
        {"holder scaled",
         [](Transform& h, Transform&, Transform&) {
             // Scale acts on the part's offset and on its size: 15 + 3 * 5 = 30 for the centre,
             // less half of 3, gives 28.5.
             h.SetLocalScale({3, 3, 3});
         },
         28.5f},
        {"holder turned",
         [](Transform& h, Transform&, Transform&) {
             // The part's offset of 5 swings from z to x, which takes its unit box off the ray.
             h.SetEulerAngles({0, 90, 0});
         },
         0.0f},
        {"part moved",
         [](Transform&, Transform& p, Transform&) {
             // A local position counts from the holder: 15 + 7 - 0.5 = 21.5.
             p.SetLocalPosition({0, 0, 7});
         },
         21.5f},
        {"part handed to a far holder",
         [](Transform&, Transform& p, Transform& e) { p.SetParent(&e, false); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Runs each change twice, since a collider standing alone and one that belongs to a body
        // both have to follow their parents.
        for (const bool onBody : {false, true}) {
            SCOPED_TRACE(onBody ? "part of a rigid body" : "standing part");
            World w;
            Physics physics{w};
            Transform& holder = w.CreateObject("holder")->transform();
            holder.SetPosition({0, 0, 15});
            Transform& part = w.CreateObject("part", &holder)->transform();
            part.SetLocalPosition({0, 0, 5});
            part.gameObject().AddComponent<BoxCollider>()->size = {1, 1, 1};
            Transform& elsewhere = w.CreateObject("elsewhere")->transform();
            elsewhere.SetPosition({100, 0, 0});
            if (onBody) {
                auto* body = holder.gameObject().AddComponent<Rigidbody>();
                body->isKinematic = true;
            }
            RaycastHit hit;
            // This first query makes the simulation take in the old pose. Without it the second
            // would be the first to look and would prove nothing about later changes.
            ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
            c.apply(holder, part, elsewhere);
            const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit);
            ASSERT_EQ(found, c.distance > 0.0f);
            if (found) {
                EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            }
        }
    }
}

// A query brings up to date only the bodies of its own layers; a later query of other layers
// still sees whatever changed before the first one.
TEST_F(QueryTest, AQueryAfterOneOfOtherLayersSeesWhatChangedBeforeIt) {
    struct Scene {
        World w;
        // The fixture's own Physics is alive too, with a wall at 5 along +x. The misses expected
        // below hold only if the static queries answer for this newer one.
        Physics physics{w};
        SceneObject* wall = nullptr;   // at 5 along +x
        SceneObject* spare = nullptr;  // disabled, at 3 along +x
        SceneObject* aside = nullptr;  // off the ray
        SceneObject* mover = nullptr;  // a rigid body's part, off the ray
        SceneObject* Box(const char* name, glm::vec3 at, bool on = true) {
            SceneObject* o = w.CreateObject(name);
            o->transform().SetPosition(at);
            auto* box = o->AddComponent<BoxCollider>();
            box->size = {1, 4, 4};
            box->enabled = on;
            return o;
        }
    };
    struct Case {
        const char* change;
        void (*apply)(Scene& s);
        // Each value is a centre less half the thickness of 1: the wall at 5 gives 4.5, the spare
        // at 3 gives 2.5, the box set aside gives 1.5 once moved to x = 2.
        float distance;  // of the first hit along +x from the origin; 0 when none
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}, 4.5f},
        {"wall moved away",
         [](Scene& s) {
             s.wall->transform().SetPosition({5.5f, 0, 50});
         },
         0.0f},
        {"wall grown",
         [](Scene& s) {
             // The centre stays at 5 and the half thickness becomes 1.5, so the face comes forward
             // to 3.5.
             s.wall->GetComponent<BoxCollider>()->size = {3, 4, 4};
         },
         3.5f},
        {"wall's collider disabled", [](Scene& s) { s.wall->GetComponent<BoxCollider>()->enabled = false; },
         0.0f},
        {"wall deactivated", [](Scene& s) { s.wall->SetActive(false); }, 0.0f},
        {"wall destroyed", [](Scene& s) { s.w.DestroyImmediate(s.wall); }, 0.0f},
        {"spare enabled", [](Scene& s) { s.spare->GetComponent<BoxCollider>()->enabled = true; }, 2.5f},
        {"standing box moved onto the ray",
         [](Scene& s) {
             s.aside->transform().SetPosition({2, 0, 0});
         },
         1.5f},
        {"body moved onto the ray",
         [](Scene& s) {
             s.mover->transform().SetPosition({1, 0, 0});
         },
         0.5f},
        {"box made elsewhere, wall moved away",
         [](Scene& s) {
             s.Box("new", {0, 0, 80});
             s.wall->transform().SetPosition({5.5f, 0, 50});
         },
         0.0f},
        {"body given a part ahead of its own",
         [](Scene& s) {
             // The new part is 0.4 behind the body in x. With the body at x = 1 it is centred on
             // 0.6, and its face at 0.1 comes before the 0.5 of the body's first part.
             s.Box("extra", {0.6f, 0, -30})->transform().SetParent(&s.mover->transform());
             s.mover->transform().SetPosition({1, 0, 0});
         },
         0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Scene s;
        s.wall = s.Box("wall", {5, 0, 0});
        s.spare = s.Box("spare", {3, 0, 0}, false);
        s.aside = s.Box("aside", {2, 0, 30});
        s.mover = s.w.CreateObject("mover");
        s.mover->transform().SetPosition({1, 0, -30});
        s.mover->AddComponent<Rigidbody>()->isKinematic = true;
        s.Box("part", {1, 0, -30})->transform().SetParent(&s.mover->transform());
        // Brings the whole scene up to date, so that what follows tests changes and not first
        // sight.
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
        c.apply(s);
        // Nothing lies on the Player layer: this query looks at none of the bodies above.
        EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 100.0f, 1u << Layers::Player).empty());
        RaycastHit hit;
        // Starts one unit behind the origin the table measures from, hence the + 1 below: an
        // expected 4.5 is read as 5.5.
        const bool found = Physics::Raycast({-1, 0, 0}, {1, 0, 0}, hit);
        ASSERT_EQ(found, c.distance > 0.0f);
        if (found) {
            EXPECT_NEAR(hit.distance, c.distance + 1.0f, 1e-3f);
        }
    }
}

TEST_F(QueryTest, OverlapListsTouchingCollidersInCreationOrder) {
    // Made in this order, placed in another; one out of reach, one on another layer.
    SceneObject* c = Box("c", {-30, 0, 1.5f}, glm::vec3(1.0f));
    // Given a mass, a is a moving body among standing colliders; the order of the result must not
    // depend on that.
    SceneObject* a = Box("a", {-30, 0, -1.5f}, glm::vec3(1.0f), 1.0f);
    // Its nearest face is 4.5 from the query's centre, out of reach of the radius of 2.
    SceneObject* out = Box("out", {-30, 0, 5}, glm::vec3(1.0f));
    SceneObject* b = world.CreateObject("b");
    b->transform().SetPosition({-30, 0, 0});
    b->AddComponent<SphereCollider>()->isTrigger = true;
    // Its nearest face is 1 unit away, so the layer mask alone decides whether it is listed.
    SceneObject* enemy = Box("enemy", {-31.5f, 0, 0}, glm::vec3(1.0f));
    enemy->layer = Layers::Enemy;

    auto colliders = [](std::initializer_list<SceneObject*> objects) {
        std::vector<Collider*> out;
        for (SceneObject* o : objects)
            out.push_back(o->GetComponent<Collider>());
        return out;
    };
    // Creation order, not distance: b sits at the very centre but comes third. Being a trigger
    // does not keep it out.
    EXPECT_EQ(Physics::OverlapSphere({-30, 0, 0}, 2.0f), colliders({c, a, b, enemy}));
    EXPECT_EQ(Physics::OverlapSphere({-30, 0, 0}, 2.0f, 1u << Layers::Default), colliders({c, a, b}));
    // Three steps drop a by about 0.024 units. Having moved, it must still keep its place in the
    // list.
    Steps(3);  // a falls a little but stays in reach
    EXPECT_EQ(Physics::OverlapSphere({-30, 0, 0}, 2.0f, 1u << Layers::Default), colliders({c, a, b}));
    world.Destroy(c);
    Steps(1);
    EXPECT_EQ(Physics::OverlapSphere({-30, 0, 0}, 2.0f, 1u << Layers::Default), colliders({a, b}));
    (void)out;
}

// Measured against the shapes themselves, not their bounds: a box turned 45 degrees, a sphere
// and a box in a body's compound, each just in reach and just out of it.
TEST_F(QueryTest, OverlapMeetsTurnedBoxesAndCompoundPartsByTheirShapes) {
    SceneObject* turned = Box("turned", {50, 0, 0}, glm::vec3(2.0f));
    turned->transform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    SceneObject* body = Box("body", {50, 0, 20}, glm::vec3(1.0f), 1.0f);
    // Without this the step before the queries would let the body sink.
    body->GetComponent<Rigidbody>()->useGravity = false;
    auto* foot = body->AddComponent<SphereCollider>();
    foot->radius = 0.5f;
    // The sphere's centre is at z = 23 and its surface ends at 23.5, so a query of radius 1
    // reaches it from 24.4, a gap of 0.9, but not from 24.6, a gap of 1.1.
    foot->center = {0, 0, 3};
    // The turned box's corner lies sqrt(2) from its centre along x, its face 1 along x + z.
    const float corner = std::sqrt(2.0f);
    struct Case {
        glm::vec3 at;
        float radius;
        std::vector<Collider*> expected;
    };
    // For the third case, (1.2 + 1.2) / sqrt(2) = 1.70 along the face's normal, less 1, leaves a
    // gap of 0.70, beyond the radius of 0.5. The bounds reach 1.41 on both axes and would wrongly
    // count it as touching.
    const Case cases[] = {
        {{50 + corner + 0.9f, 0, 0}, 1.0f, {turned->GetComponent<Collider>()}},
        {{50 + corner + 1.1f, 0, 0}, 1.0f, {}},
        {{51.2f, 0, 1.2f}, 0.5f, {}},  // inside the bounds, 0.7 off the face
        {{50, 0, 24.4f}, 1.0f, {foot}},
        {{50, 0, 24.6f}, 1.0f, {}},
        {{51.4f, 0, 20}, 1.0f, {body->GetComponent<BoxCollider>()}},
    };
    Steps(1);
    for (const Case& c : cases)
        EXPECT_EQ(Physics::OverlapSphere(c.at, c.radius), c.expected) << c.at.x << "," << c.at.z;
}

}  // namespace
