#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Collider;
class Rigidbody;
class SceneObject;

// One collision object of the simulation: a rigid body with the solid colliders that move with
// it (as children of a compound shape), or a single collider standing on its own.
struct PhysicsBody {
    std::uint64_t id = 0;
    Rigidbody* rigidbody = nullptr;  // null for a collider standing on its own
    Collider* single = nullptr;      // that collider
    SceneObject* object = nullptr;   // whose pose the body follows
    std::vector<Collider*> colliders;
    std::vector<std::array<float, 10>> keys;  // each collider's shape key when built
    std::vector<glm::vec3> scales;            // each collider's world scale when built
    std::vector<glm::vec3> offsets;           // each shape's origin in its collider's frame
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;  // null when the body uses its one shape directly
    std::unique_ptr<btCollisionObject> co;
    // The rigid body's settings the body was built with.
    float mass = 0.0f;
    bool kinematic = false;
    bool gravity = true;
    bool continuous = false;
    bool freezeRotation = false;
    bool standsOnTerrain = false;
    // A terrain collider's heightfield (never meets bodies that stand on terrain).
    bool terrain = false;
    // The followed poses as last synced: the object's, and each compound child's relative to it.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<glm::vec3> childPositions;
    std::vector<glm::quat> childRotations;
    int layer = 0;
    glm::vec3 preStepVelocity{0.0f};
    // The transform stamp of the last sync that looked at this body: later changes are followed.
    std::uint64_t syncedAt = 0;

    btRigidBody* body() const { return rigidbody ? static_cast<btRigidBody*>(co.get()) : nullptr; }
};
