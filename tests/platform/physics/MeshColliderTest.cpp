#include <gtest/gtest.h>

#include "PhysicsWorld.h"
#include "platform/physics/MeshCollider.h"

namespace {

class MeshColliderTest : public ::testing::Test, protected PhysicsWorld {};

// A tilted ramp of two triangles rising along +x (slope 0.5) stands still; a tetrahedron
// on a rigid body (built as its hull) lands on it.
TEST_F(MeshColliderTest, StaticTrianglesAndMovingHullsCollide) {
    SceneObject* ramp = world.CreateObject("ramp");
    auto* mesh = ramp->AddComponent<MeshCollider>();
    mesh->SetMesh({{-10, -5, -10}, {10, 5, -10}, {10, 5, 10}, {-10, -5, 10}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({4, 20, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

    SceneObject* rock = world.CreateObject("rock");
    rock->transform().SetPosition({0, 3, 0});
    rock->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                                {0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3});
    rock->AddComponent<Rigidbody>();
    auto* log = rock->AddComponent<ContactLog>();
    Seconds(1.0f);
    ASSERT_EQ(log->collisions.size(), 1u);
    EXPECT_EQ(log->collisions[0].collider, mesh);
    glm::vec3 p = rock->transform().position();
    EXPECT_GT(p.y, 0.5f * p.x - 0.1f);  // on the ramp (it may slide down it), not through it
    EXPECT_LT(p.y, 0.5f * p.x + 1.5f);

    EXPECT_THROW(mesh->SetMesh({{0, 0, 0}}, {0, 0}), std::invalid_argument);
    EXPECT_THROW(mesh->SetMesh({{0, 0, 0}}, {0, 0, 1}), std::out_of_range);
}

// A level floor is all there is, so the bounds of everything are flat: rays from above still
// meet it, straight down and aslant.
TEST_F(MeshColliderTest, RaysMeetALevelFloorThatIsAllThereIs) {
    SceneObject* floor = world.CreateObject("floor");
    floor->transform().SetPosition({0, 10, 0});
    auto* mesh = floor->AddComponent<MeshCollider>();
    mesh->SetMesh({{0, 0, 0}, {30, 0, 0}, {30, 0, 30}, {0, 0, 30}}, {0, 2, 1, 0, 3, 2});
    for (const glm::vec3 direction : {glm::vec3(0, -1, 0), glm::vec3(1, -1, 1)}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({4, 11, 16}, direction, hit)) << direction.x;
        EXPECT_EQ(hit.collider, mesh);
        EXPECT_NEAR(hit.point.y, 10.0f, 1e-4f);
    }
}

}  // namespace
