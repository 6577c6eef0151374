/*
 * Answers ray and sphere queries and steps the simulation, leaving the work to the PhysicsScene it
 * owns. The static queries look up the current world's physics and report no hit or an empty list
 * when there is none. Each query syncs the scene first, so it meets objects where they are now,
 * not where the last step left them.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsScene.h"

Physics::Physics() : scene_(std::make_unique<PhysicsScene>(*this)) {}

Physics::Physics(World& world) : Physics() {
    // Set only here, so the destructor leaves a simulation added by hand alone; this world must
    // outlive the simulation.
    ownedBy_ = &world;
    scene_->SetWorld(&world);
    world.AddSystem(this);
}

Physics::~Physics() {
    if (ownedBy_)
        ownedBy_->RemoveSystem(this);
}

Physics* Physics::instance() {
    return World::HasCurrent() ? World::Current().GetSystem<Physics>() : nullptr;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      unsigned layerMask) {
    Physics* p = instance();
    return p && p->CastRay(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      unsigned layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, unsigned layerMask) {
    Physics* p = instance();
    return p ? p->Overlap(center, radius, layerMask) : std::vector<Collider*>{};
}

bool Physics::CastRay(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      unsigned layerMask) {
    SyncFor(layerMask);
    // On a miss `hit` keeps its old contents.
    return scene_->Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::Overlap(const glm::vec3& center, float radius, unsigned layerMask) {
    SyncFor(layerMask);
    return scene_->Overlap(center, radius, layerMask);
}

glm::vec3 Physics::gravity() const {
    return BulletMath::ToGlm(scene_->dynamics().getGravity());
}

void Physics::SetGravity(const glm::vec3& g) {
    // Bodies with useGravity off keep zero gravity, as they carry Bullet's flag against world
    // gravity.
    scene_->dynamics().setGravity(BulletMath::ToBt(g));
}

void Physics::FixedStep(World& world, float dt) {
    if (!scene_->world())
        scene_->SetWorld(&world);
    scene_->Step(dt);
}

void Physics::SyncTransforms() {
    SyncFor(kAllLayers);
}

// With mask 8 (1 << 3), bodies on layer 3 are followed; others keep their old syncedAt, so a later
// sync still notices their moves.
void Physics::SyncFor(unsigned layerMask) {
    if (!scene_->world() && World::HasCurrent())
        scene_->SetWorld(&World::Current());
    // False leaves queued forces and MovePosition targets for the next step.
    scene_->Sync(false, layerMask);
}

std::size_t Physics::bodyCount() const {
    return scene_->bodyCount();
}

double Physics::bulletStepSeconds() const {
    return scene_->bulletStepSeconds();
}

const btDiscreteDynamicsWorld& Physics::bulletWorld() const {
    return scene_->dynamics();
}
