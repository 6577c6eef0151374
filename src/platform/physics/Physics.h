#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;
class Collider;
class PhysicsScene;
class Rigidbody;
class World;

// Rigid-body simulation on Bullet, stepped once per fixed step of the world it is added to.
// After each step the contacts that began in it are reported to the components of both
// objects (OnCollisionEnter, or OnTriggerEnter when either collider is a trigger), once each.
// Filtering is by layer: every object is in the group of its layer number (0..31) and queries
// take a mask of layer bits.
class Physics : public EngineSystem {
public:
    static constexpr unsigned kAllLayers = 0xFFFFFFFFu;
    // The length a ray "without a limit" is cast to.
    static constexpr float kMaxRayDistance = 10000.0f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Add it to a world with world.AddSystem (and remove it before destroying it while that
    // world lives), or let the second constructor do both.
    Physics();
    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The physics of the current world, or null.
    static Physics* instance();

    // The nearest collider of the masked layers on the ray, within maxDistance of origin.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, unsigned layerMask = kAllLayers);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        unsigned layerMask = kAllLayers);
    // Colliders of the masked layers touching the sphere, in the order they were created.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                unsigned layerMask = kAllLayers);

    // The same queries on this simulation.
    bool CastRay(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 unsigned layerMask);
    std::vector<Collider*> Overlap(const glm::vec3& center, float radius, unsigned layerMask);

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);

    void FixedStep(World& world, float dt) override;
    // Brings the simulation up to date with the scene (done before every step, and for the
    // layers a query looks at before it).
    void SyncTransforms();
    // Collision objects currently in the simulation.
    std::size_t bodyCount() const;
    // Wall-clock seconds spent inside Bullet's own step since this simulation was made (the
    // scene sync and contact reports around it not included).
    double bulletStepSeconds() const;
    // Bullet's own world, read by the benchmark that replays its bodies without the engine.
    const btDiscreteDynamicsWorld& bulletWorld() const;

private:
    friend class Collider;
    friend class Rigidbody;

    PhysicsScene& scene() { return *scene_; }
    // Brings the bodies a query of these layers can meet up to date (others wait).
    void SyncFor(unsigned layerMask);

    World* ownedBy_ = nullptr;
    std::unique_ptr<PhysicsScene> scene_;
};
