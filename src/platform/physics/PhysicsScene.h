#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BoundingBoxContactAlgorithm.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TerrainContactAlgorithm.h"
#include "platform/terrain/GridRect.h"

class Collider;
class Physics;
class Rigidbody;
class SceneObject;
class TerrainCollider;
class TerrainData;
class World;

// The Bullet world behind Physics and the bookkeeping that keeps it in step with the scene.
class PhysicsScene {
public:
    explicit PhysicsScene(Physics& owner);
    ~PhysicsScene();

    void SetWorld(World* world) { world_ = world; }
    World* world() const { return world_; }

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& rigidbody);
    void Unregister(Rigidbody& rigidbody);

    // Adds, rebuilds and removes bodies to match the scene and follows moved objects;
    // `beforeStep` also applies pending moves and forces. A query passes its layers: bodies of
    // other layers cannot be in its answer, so they are brought up to date later (their layer
    // itself is followed at once, and new bodies are built at once). Colliders are placed in
    // bodies again only after a change that can move one (a registration, a new parent, a
    // collider or body enabled, disabled, activated, deactivated, given or losing its shape, or
    // made a trigger or not).
    void Sync(bool beforeStep, unsigned layerMask = 0xFFFFFFFFu);
    void Step(float dt);

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 unsigned layerMask);
    std::vector<Collider*> Overlap(const glm::vec3& center, float radius, unsigned layerMask);

    // Brings one terrain collider up to date with the writes to its data.
    void RefreshTerrain(TerrainCollider& terrain);

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    std::size_t bodyCount() const { return static_cast<std::size_t>(dynamics_->getNumCollisionObjects()); }
    double bulletStepSeconds() const { return bulletStepSeconds_; }

private:
    struct ContactEvent;
    struct PairFilter;

    void Scan();
    bool Live(const Rigidbody& rigidbody) const;
    static std::uint8_t PlacedFrom(const Collider& collider);
    static std::uint8_t PlacedFrom(const Collider& collider, bool objectActive);
    bool PlacesChanged() const;
    // Where every collider belongs now: in a rigid body's body or standing alone.
    void Place();
    Rigidbody* OwnerOf(const Collider& collider) const;
    bool NeedsRebuild(const PhysicsBody& body) const;
    void BuildRigidBody(Rigidbody& rigidbody, const std::vector<Collider*>& colliders);
    void BuildStandalone(Collider& collider);
    void AddShape(PhysicsBody& body, Collider& collider, bool moving);
    void DestroyBody(PhysicsBody* body);
    // Adds a built body in its place by id.
    void Keep(std::unique_ptr<PhysicsBody> body);
    static bool ById(const std::unique_ptr<PhysicsBody>& body, std::uint64_t id);
    std::uint64_t TakeId(PhysicsBody* old);
    // Poses unchanged since the body's last sync are skipped.
    void Follow(PhysicsBody& body, bool beforeStep);
    void FollowLayer(PhysicsBody& body);
    void WakeInAabb(const btVector3& min, const btVector3& max);
    // Lifts the bodies that stand on terrain out of the ground. Before the step, the step renews
    // the bounds of the bodies lifted (all awake); after it, friction is applied once; after a
    // write to the ground, sleeping bodies are lifted (and woken) too, for ground that rose under them.
    enum class HoldPass { BeforeStep, AfterStep, AfterGroundChange };
    void HoldOnTerrain(float dt, HoldPass pass);
    // Changes with every write to any terrain's heights.
    unsigned TerrainVersions() const;
    // A built terrain collider's data and place, taken once for a pass over the bodies.
    struct Ground {
        glm::vec3 origin;
        glm::vec3 size;
        const TerrainData* data;
    };
    std::vector<Ground> Grounds() const;
    // The terrain surface under (x, z), if one of `grounds` lies there.
    static std::optional<float> SurfaceAt(const std::vector<Ground>& grounds, float x, float z);
    // How far `rb` must rise for none of its shapes to reach under the surface beneath it.
    static std::optional<float> DepthUnderTerrain(const std::vector<Ground>& grounds, const btRigidBody& rb);
    void RefreshTerrainRect(PhysicsBody& body, const TerrainCollider& terrain, const GridRect& rect);
    // Shortens a ray from `origin` along `unit` to just past where it leaves the bounds of all bodies;
    // false if it never meets them within `distance`.
    bool ClipToBounds(const glm::vec3& origin, const glm::vec3& unit, float& distance) const;
    void WriteBack();
    std::vector<ContactEvent> CollectContacts();
    void Dispatch(const std::vector<ContactEvent>& events);
    static Collider* ColliderAt(const PhysicsBody& body, int index);

    Physics& owner_;
    World* world_ = nullptr;
    bool scanned_ = false;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextOrder_ = 1;
    // Registrations so far, and the count (with the transforms' reparents and the objects' activity
    // changes) when last placed.
    std::uint64_t registrations_ = 0;
    std::uint64_t placedRegistrations_ = 0;
    std::uint64_t placedReparents_ = 0;
    std::uint64_t placedActivity_ = 0;
    std::vector<Collider*> colliders_;
    // The colliders that stand alone, or did at the last placing, in the order of colliders_.
    std::vector<Collider*> alone_;
    std::vector<Rigidbody*> rigidbodies_;
    std::vector<TerrainCollider*> terrains_;
    std::unordered_map<const SceneObject*, Rigidbody*> rigidbodyOn_;
    // Sorted by id (a rebuilt body keeps its id): walked in that order, as a flat array.
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    // The body pairs (lower id first) touching after the last step, sorted.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touching_;
    double bulletStepSeconds_ = 0.0;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<PairFilter> pairFilter_;
    std::unique_ptr<TerrainContactAlgorithm::CreateFunc> boxOnTerrain_;
    std::vector<std::unique_ptr<BoundingBoxContactAlgorithm::CreateFunc>> vehiclePairs_;
};
