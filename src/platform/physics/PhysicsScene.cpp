#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/terrain/Terrain.h"

using BulletMath::ToBt;
using BulletMath::ToGlm;

namespace {
// Contact points closer than this count as touching; Bullet keeps points a little apart too.
constexpr float kTouchDistance = 0.02f;
constexpr float kSleepAfter = 0.5f;
constexpr float kGroundFriction = 1.5f;
// Linear and angular speeds below which Bullet counts a body as still. It must stay under both for
// kSleepAfter seconds before it may sleep.
constexpr float kSleepBelowSpeed = 1.5f;
constexpr float kSleepBelowSpin = 2.5f;

// One bit for each layer: layer 3 gives 8. Numbers outside 0..31 are clamped, so 40 shares the bit
// of 31 and -1 that of 0. The shift is unsigned because layer 31 lands on the sign bit of the int
// Bullet stores; the result is a bit pattern, not a number to compare by size.
int LayerGroup(int layer) {
    return static_cast<int>(1u << static_cast<unsigned>(std::clamp(layer, 0, 31)));
}

// Multiplies the local scales up the parent chain, axis by axis: 2 under a parent of 3 gives 6.
// Rotations between the levels do not enter into it.
glm::vec3 WorldScale(const Transform& t) {
    glm::vec3 s = t.localScale();
    for (Transform* p = t.parent(); p; p = p->parent())
        s *= p->localScale();
    return s;
}

// Gives null for an object whose user pointer was not set, such as the probe that Overlap makes,
// so callers test the result.
PhysicsBody* BodyOf(const btCollisionObject* co) {
    return static_cast<PhysicsBody*>(co->getUserPointer());
}
}  // namespace

// The layers' group and mask test, then two kinds of pairs that would only cost narrow-phase time:
// a heightfield with a body that stands on terrain by its height (the height query does that
// work), and two solid bodies of which neither can be pushed (a kinematic body and a standing
// collider: nothing moves and nothing is reported, as no dynamic body takes part).
struct PhysicsScene::PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Both directions must pass. Bodies are added with mask -1, which accepts any layer bit,
        // so layers decide what queries find rather than which bodies meet.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* coA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* coB = static_cast<const btCollisionObject*>(b->m_clientObject);
        // The contact response test keeps triggers in play: a kinematic body entering a trigger
        // must still form a pair, or no OnTriggerEnter would come of it.
        if (coA->isStaticOrKinematicObject() && coB->isStaticOrKinematicObject() &&
            coA->hasContactResponse() && coB->hasContactResponse())
            return false;
        const PhysicsBody* x = BodyOf(coA);
        const PhysicsBody* y = BodyOf(coB);
        return !(x && y && ((x->terrain && y->standsOnTerrain) || (y->terrain && x->standsOnTerrain)));
    }
};

// What Dispatch needs of a contact, copied out of Bullet. The components are held as Refs because
// a handler called for one event may destroy those named in a later one; they are looked up again
// before use.
struct PhysicsScene::ContactEvent {
    Ref<Collider> a, b;
    Ref<Rigidbody> rigidA, rigidB;
    glm::vec3 point{0.0f};
    glm::vec3 normalOnB{0.0f};  // from B towards A
    // Taken before the step. Afterwards the solver has already changed the speeds, and the impact
    // could not be read from them.
    glm::vec3 velocityA{0.0f}, velocityB{0.0f};
    bool trigger = false;
};

PhysicsScene::PhysicsScene(Physics& owner)
    : owner_(owner),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                configuration_.get())),
      pairFilter_(std::make_unique<PairFilter>()) {
    dynamics_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // A body still for this long falls asleep (Bullet's own default is 2 s): wrecks and debris
    // that have come to rest stop costing steps well before they are gone.
    gDeactivationTime = kSleepAfter;
    // The step renews the bounds of awake bodies only: standing colliders, sleepers and bodies
    // placed by hand have theirs renewed where they move (Follow, HoldOnTerrain), and left alone,
    // they settle in the broadphase's tree of fixed proxies, which is not tested against itself.
    dynamics_->setForceUpdateAllAabbs(false);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    // New pairs are looked for once a step, over the whole tree, rather than each time a body's
    // bounds are renewed: a query renews the bounds of everything that moved since the last one,
    // and robots query several times a step.
    broadphase_->m_deferedcollide = true;
    // Boxes (debris, alone or as compound parts) meet the ground by its height function.
    boxOnTerrain_ = std::make_unique<TerrainContactAlgorithm::CreateFunc>(
        configuration_->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE));
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE,
                                             boxOnTerrain_.get());
    dispatcher_->registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                             boxOnTerrain_.get());
    // Vehicles meet each other and boxes by the boxes that bound them.
    for (const auto& [a, b] : {std::pair{COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE},
                               std::pair{COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE},
                               std::pair{BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE}}) {
        vehiclePairs_.push_back(std::make_unique<BoundingBoxContactAlgorithm::CreateFunc>(
            configuration_->getCollisionAlgorithmCreateFunc(a, b),
            *configuration_->getCollisionAlgorithmPool()));
        dispatcher_->registerCollisionCreateFunc(a, b, vehiclePairs_.back().get());
    }
}

PhysicsScene::~PhysicsScene() {
    while (!bodies_.empty())
        DestroyBody(bodies_.front().get());
    for (Collider* c : colliders_) {
        c->physics_.reset();
        if (auto* t = dynamic_cast<TerrainCollider*>(c))
            t->changes_.reset();
    }
    for (Rigidbody* r : rigidbodies_)
        r->physics_.reset();
}

// Registering twice does nothing, which lets Scan pass over components that are already in. A
// collider that belongs to another simulation is left there. order_ grows with each registration
// and later sorts the results of Overlap.
void PhysicsScene::Register(Collider& collider) {
    if (collider.physics_)
        return;
    collider.physics_.reset(&owner_);
    ++registrations_;
    collider.order_ = nextOrder_++;
    colliders_.push_back(&collider);
    if (auto* t = dynamic_cast<TerrainCollider*>(&collider))
        terrains_.push_back(t);
}

void PhysicsScene::Unregister(Collider& collider) {
    if (collider.physics_.get() != &owner_)
        return;
    ++registrations_;
    if (collider.body_)
        DestroyBody(collider.body_.get());
    if (auto* t = dynamic_cast<TerrainCollider*>(&collider))
        t->changes_.reset();
    collider.physics_.reset();
    std::erase(colliders_, &collider);
    std::erase(alone_, &collider);
    std::erase(terrains_, &collider);
}

void PhysicsScene::Register(Rigidbody& rigidbody) {
    if (rigidbody.physics_)
        return;
    rigidbody.physics_.reset(&owner_);
    ++registrations_;
    rigidbodies_.push_back(&rigidbody);
    // emplace keeps an entry that is already there, so the first rigid body registered on an
    // object is the one OwnerOf finds.
    rigidbodyOn_.emplace(&rigidbody.gameObject(), &rigidbody);
}

void PhysicsScene::Unregister(Rigidbody& rigidbody) {
    if (rigidbody.physics_.get() != &owner_)
        return;
    ++registrations_;
    if (rigidbody.body_)
        DestroyBody(rigidbody.body_.get());
    rigidbody.physics_.reset();
    std::erase(rigidbodies_, &rigidbody);
    // The entry may belong to another rigid body on the same object; it is erased just when it is
    // this one's.
    if (auto it = rigidbodyOn_.find(&rigidbody.gameObject());
        it != rigidbodyOn_.end() && it->second == &rigidbody)
        rigidbodyOn_.erase(it);
}

// Components that woke before this simulation joined their world.
void PhysicsScene::Scan() {
    scanned_ = true;
    if (!world_)
        return;
    for (const auto& object : world_->objects()) {
        // Templates are there to be copied from; their components must not get bodies.
        if (object->isTemplate())
            continue;
        for (const auto& component : object->components()) {
            if (auto* c = dynamic_cast<Collider*>(component.get()))
                Register(*c);
            if (auto* r = dynamic_cast<Rigidbody*>(component.get()))
                Register(*r);
        }
    }
}

bool PhysicsScene::Live(const Rigidbody& rigidbody) const {
    return rigidbody.isActiveAndEnabled();
}

// Walks from the collider's own object towards the root and takes the first live rigid body. One
// that is disabled is passed over: a turret with a disabled Rigidbody under a live hull belongs to
// the hull. Null means that the collider stands alone.
Rigidbody* PhysicsScene::OwnerOf(const Collider& collider) const {
    for (Transform* t = &collider.transform(); t; t = t->parent()) {
        auto it = rigidbodyOn_.find(&t->gameObject());
        if (it != rigidbodyOn_.end() && Live(*it->second))
            return it->second;
    }
    return nullptr;
}

std::uint8_t PhysicsScene::PlacedFrom(const Collider& collider, bool objectActive) {
    return static_cast<std::uint8_t>((collider.enabled && objectActive ? 1 : 0) |
                                     (collider.HasShape() ? 2 : 0) | (collider.isTrigger ? 4 : 0));
}

std::uint8_t PhysicsScene::PlacedFrom(const Collider& collider) {
    return PlacedFrom(collider, collider.gameObject().activeInHierarchy());
}

bool PhysicsScene::PlacesChanged() const {
    if (registrations_ != placedRegistrations_ || Transform::reparents() != placedReparents_)
        return true;
    if (SceneObject::activityChanges() != placedActivity_) {
        for (const Rigidbody* r : rigidbodies_)
            if (Live(*r) != r->placedLive_)
                return true;
        for (const Collider* c : colliders_)
            if (PlacedFrom(*c) != c->placedFrom_)
                return true;
        return false;
    }
    // No object turned on or off since the placing: the components' own fields tell the rest,
    // without a look at every object (a query syncs first, and robots cast many rays a frame).
    for (const Rigidbody* r : rigidbodies_)
        if ((r->enabled && r->placedActive_) != r->placedLive_)
            return true;
    for (const Collider* c : colliders_)
        if (PlacedFrom(*c, c->placedActive_) != c->placedFrom_)
            return true;
    return false;
}

void PhysicsScene::Place() {
    placedRegistrations_ = registrations_;
    placedReparents_ = Transform::reparents();
    placedActivity_ = SceneObject::activityChanges();
    for (Rigidbody* r : rigidbodies_) {
        r->placedActive_ = r->gameObject().activeInHierarchy();
        r->placedLive_ = Live(*r);
        r->wantedColliders_ = r->placedLive_ ? 0 : -1;
    }
    for (Collider* c : colliders_) {
        c->placedActive_ = c->gameObject().activeInHierarchy();
        c->placedFrom_ = PlacedFrom(*c);
        c->wantedOwner_.reset();
        c->wantedAlone_ = false;
        if (!c->isActiveAndEnabled() || !c->HasShape())
            continue;
        if (Rigidbody* owner = c->isTrigger ? nullptr : OwnerOf(*c)) {
            c->wantedOwner_.reset(owner);
            ++owner->wantedColliders_;
        } else {
            c->wantedAlone_ = true;
        }
    }
    // Until the next placing, only these can need a standing body built or taken away.
    alone_.clear();
    for (Collider* c : colliders_)
        if (c->wantedAlone_ || (c->body_ && c->body_->single == c))
            alone_.push_back(c);
}

void PhysicsScene::Sync(bool beforeStep, unsigned layerMask) {
    if (!scanned_)
        Scan();
    // Transforms changed after a body's last sync are looked at again; the rest kept their poses.
    const std::uint64_t now = Transform::lastStamp();
    for (TerrainCollider* t : std::vector<TerrainCollider*>(terrains_))
        if (t->body_)
            RefreshTerrain(*t);

    // A body another collider joined or left needs a rebuild that NeedsRebuild tells; a body of
    // another layer left holding a collider that moved on waits unseen, as its other changes do.
    if (PlacesChanged())
        Place();
    auto looked = [layerMask](const PhysicsBody& body) {
        return (static_cast<unsigned>(LayerGroup(body.object->layer)) & layerMask) != 0;
    };

    // The bodies to build, then their colliders in one pass (shots and debris add bodies often).
    std::unordered_map<Rigidbody*, std::vector<Collider*>> rebuilt;
    for (Rigidbody* r : rigidbodies_) {
        if (r->wantedColliders_ < 0) {
            if (r->body_)
                DestroyBody(r->body_.get());
        } else if (!r->body_ || (looked(*r->body_.get()) && NeedsRebuild(*r->body_.get()))) {
            rebuilt[r];
        }
    }
    if (!rebuilt.empty()) {
        for (Collider* c : colliders_)
            if (auto it = rebuilt.find(c->wantedOwner_.get()); it != rebuilt.end())
                it->second.push_back(c);
        for (Rigidbody* r : rigidbodies_)
            if (auto it = rebuilt.find(r); it != rebuilt.end())
                BuildRigidBody(*r, it->second);
    }
    for (Collider* c : alone_) {
        PhysicsBody* body = c->body_.get();
        bool own = body && body->single == c;
        if (!c->wantedAlone_) {
            if (own)
                DestroyBody(body);
        } else if (!own || (looked(*body) && NeedsRebuild(*body))) {
            BuildStandalone(*c);
        }
    }

    for (auto& body : bodies_) {
        if (looked(*body)) {
            Follow(*body, beforeStep);
            body->syncedAt = now;
        } else {
            FollowLayer(*body);
        }
    }
}

// Compares a body with what it was built from. The cheap tests come first, and shape keys are
// worked out only for colliders still in their place.
bool PhysicsScene::NeedsRebuild(const PhysicsBody& body) const {
    const std::uint64_t since = body.syncedAt;
    const Rigidbody* r = body.rigidbody;
    if (r && static_cast<int>(body.colliders.size()) != r->wantedColliders_)
        return true;
    for (std::size_t i = 0; i < body.colliders.size(); ++i) {
        const Collider* c = body.colliders[i];
        // The count alone would miss a swap: a body of two that loses one collider and gains
        // another still counts two.
        if (r ? c->wantedOwner_.get() != r : !c->wantedAlone_)
            return true;
        const Transform& t = c->transform();
        // The walk up the parents for the scale is saved when the transform has not changed. The
        // key itself is computed each time, so a change in the collider's own settings shows up
        // without any transform change.
        if (c->ShapeKeyOf(t.ChangedSince(since) ? WorldScale(t) : body.scales[i]) != body.keys[i])
            return true;
    }
    if (!r)
        return false;
    return r->mass != body.mass || r->isKinematic != body.kinematic || r->useGravity != body.gravity ||
           (r->collisionDetectionMode == CollisionDetectionMode::Continuous) != body.continuous ||
           r->freezeRotation != body.freezeRotation || r->standsOnTerrain != body.standsOnTerrain;
}

// A rebuilt body keeps its id. Touching pairs are remembered by id, so a contact that lasts
// through a rebuild is not reported as new. The id is copied first, as DestroyBody frees the old
// body.
std::uint64_t PhysicsScene::TakeId(PhysicsBody* old) {
    if (!old)
        return nextId_++;
    std::uint64_t id = old->id;
    DestroyBody(old);
    return id;
}

// Adds one entry to each of the body's parallel lists: index i means the same collider in all of
// them, and the same child in the compound. ColliderAt turns child numbers back into colliders by
// this rule. The key is made from the same scale as the shape, so that NeedsRebuild compares like
// with like.
void PhysicsScene::AddShape(PhysicsBody& body, Collider& collider, bool moving) {
    glm::vec3 scale = WorldScale(collider.transform());
    Collider::Shape built = collider.CreateShape(scale, moving);
    body.colliders.push_back(&collider);
    body.keys.push_back(collider.ShapeKeyOf(scale));
    body.scales.push_back(scale);
    body.offsets.push_back(built.offset);
    body.shapes.push_back(std::move(built.shape));
    collider.body_.reset(&body);
}

void PhysicsScene::BuildRigidBody(Rigidbody& r, const std::vector<Collider*>& colliders) {
    glm::vec3 velocity = r.velocity();
    glm::vec3 spin = r.angularVelocity();
    std::uint64_t id = TakeId(r.body_.get());

    auto body = std::make_unique<PhysicsBody>();
    body->id = id;
    body->rigidbody = &r;
    body->object = &r.gameObject();
    body->mass = r.mass;
    body->kinematic = r.isKinematic;
    body->gravity = r.useGravity;
    body->continuous = r.collisionDetectionMode == CollisionDetectionMode::Continuous;
    body->freezeRotation = r.freezeRotation;
    body->standsOnTerrain = r.standsOnTerrain;
    body->position = r.transform().position();
    body->rotation = r.transform().rotation();
    glm::quat inverse = glm::inverse(body->rotation);
    for (Collider* c : colliders) {
        AddShape(*body, *c, true);
        body->childPositions.push_back(inverse * (c->transform().position() - body->position));
        body->childRotations.push_back(inverse * c->transform().rotation());
    }
    // Bullet sweeps only convex shapes for continuous detection, so a body made of one collider
    // centred on its own object uses that shape itself; others get a compound.
    btCollisionShape* shape = nullptr;
    if (colliders.size() == 1 && &colliders[0]->gameObject() == body->object &&
        body->offsets[0] == glm::vec3(0.0f)) {
        shape = body->shapes[0].get();
    } else {
        body->compound = std::make_unique<btCompoundShape>();
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            const glm::quat& q = body->childRotations[i];
            body->compound->addChildShape(ToBt(body->childPositions[i] + q * body->offsets[i], q),
                                          body->shapes[i].get());
        }
        shape = body->compound.get();
    }

    float mass = r.isKinematic ? 0.0f : std::max(r.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f && !colliders.empty())
        shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = ToBt(body->position, body->rotation);
    info.m_linearDamping = std::clamp(r.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(r.angularDrag, 0.0f, 1.0f);
    auto* rb = new btRigidBody(info);
    body->co.reset(rb);
    rb->setUserPointer(body.get());
    if (r.isKinematic) {
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setActivationState(DISABLE_DEACTIVATION);
    }
    if (!r.useGravity)
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (r.freezeRotation)
        rb->setAngularFactor(0.0f);
    rb->setSleepingThresholds(kSleepBelowSpeed, kSleepBelowSpin);
    if (body->continuous && !colliders.empty()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        float radius = std::min({half.x(), half.y(), half.z()});
        rb->setCcdMotionThreshold(radius);
        rb->setCcdSweptSphereRadius(0.8f * radius);
    }
    body->layer = body->object->layer;
    dynamics_->addRigidBody(rb, LayerGroup(body->layer), -1);
    if (!r.useGravity)
        rb->setGravity(btVector3(0, 0, 0));
    if (!r.isKinematic) {
        rb->setLinearVelocity(ToBt(velocity));
        rb->setAngularVelocity(ToBt(spin));
    }
    r.body_.reset(body.get());
    WakeInAabb(rb->getBroadphaseHandle()->m_aabbMin, rb->getBroadphaseHandle()->m_aabbMax);
    Keep(std::move(body));
}

void PhysicsScene::BuildStandalone(Collider& c) {
    std::uint64_t id = TakeId(c.body_ && c.body_->single == &c ? c.body_.get() : nullptr);
    auto body = std::make_unique<PhysicsBody>();
    body->id = id;
    body->single = &c;
    body->object = &c.gameObject();
    body->terrain = dynamic_cast<TerrainCollider*>(&c) != nullptr;
    AddShape(*body, c, false);
    body->position = c.transform().position();
    body->rotation = c.transform().rotation();

    auto co = std::make_unique<btCollisionObject>();
    co->setCollisionShape(body->shapes.back().get());
    co->setWorldTransform(ToBt(body->position + body->rotation * body->offsets.back(), body->rotation));
    co->setUserPointer(body.get());
    // Rough earth: things thrown onto a slope come to rest there rather than slide down it.
    if (body->terrain)
        co->setFriction(kGroundFriction);
    int flags = co->getCollisionFlags();
    // A trigger moving with a rigid body must meet static colliders too, so it counts as kinematic.
    bool carried = c.isTrigger && OwnerOf(c);
    flags |= carried ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    co->setCollisionFlags(flags);
    // Standing colliders never test each other; moving bodies test them.
    co->setActivationState(carried ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    body->layer = body->object->layer;
    body->co = std::move(co);
    dynamics_->addCollisionObject(body->co.get(), LayerGroup(body->layer), -1);
    btBroadphaseProxy* proxy = body->co->getBroadphaseHandle();
    WakeInAabb(proxy->m_aabbMin, proxy->m_aabbMax);
    if (auto* t = dynamic_cast<TerrainCollider*>(&c)) {
        t->changes_ = t->data()->Subscribe();
        t->changes_->onSync = [this, t] { RefreshTerrain(*t); };
    }
    Keep(std::move(body));
}

bool PhysicsScene::ById(const std::unique_ptr<PhysicsBody>& body, std::uint64_t id) {
    return body->id < id;
}

void PhysicsScene::Keep(std::unique_ptr<PhysicsBody> body) {
    const auto at = std::lower_bound(bodies_.begin(), bodies_.end(), body->id, ById);
    bodies_.insert(at, std::move(body));
}

void PhysicsScene::DestroyBody(PhysicsBody* body) {
    if (Rigidbody* r = body->rigidbody) {
        if (btRigidBody* rb = body->body()) {
            r->velocity_ = ToGlm(rb->getLinearVelocity());
            r->angularVelocity_ = ToGlm(rb->getAngularVelocity());
        }
        r->body_.reset();
    }
    for (Collider* c : body->colliders) {
        if (c->body_.get() == body)
            c->body_.reset();
        if (auto* t = dynamic_cast<TerrainCollider*>(c))
            t->changes_.reset();
    }
    if (btRigidBody* rb = body->body()) {
        dynamics_->removeRigidBody(rb);
    } else {
        dynamics_->removeCollisionObject(body->co.get());
    }
    if (auto it = std::lower_bound(bodies_.begin(), bodies_.end(), body->id, ById);
        it != bodies_.end() && it->get() == body)
        bodies_.erase(it);
}

// Writes the new group straight into the broadphase proxy, where queries read it. Taking the body
// out and adding it again is not needed: with masks of -1 on both sides no pair depends on the
// layer.
void PhysicsScene::FollowLayer(PhysicsBody& body) {
    if (body.object->layer != body.layer) {
        body.layer = body.object->layer;
        body.co->getBroadphaseHandle()->m_collisionFilterGroup = LayerGroup(body.layer);
    }
}

void PhysicsScene::Follow(PhysicsBody& body, bool beforeStep) {
    const std::uint64_t since = body.syncedAt;
    btCollisionObject* co = body.co.get();
    FollowLayer(body);
    Transform& t = body.object->transform();
    const bool touched = t.ChangedSince(since);
    glm::vec3 p = touched ? t.position() : body.position;
    glm::quat q = touched ? t.rotation() : body.rotation;
    bool moved = p != body.position || q != body.rotation;

    btRigidBody* rb = body.body();
    if (!rb) {
        if (!moved)
            return;
        body.position = p;
        body.rotation = q;
        co->setWorldTransform(ToBt(p + q * body.offsets[0], q));
        dynamics_->updateSingleAabb(co);
        WakeInAabb(co->getBroadphaseHandle()->m_aabbMin, co->getBroadphaseHandle()->m_aabbMax);
        return;
    }

    Rigidbody& r = *body.rigidbody;
    if (beforeStep) {
        if (r.movePosition_)
            p = *r.movePosition_;
        if (r.moveRotation_)
            q = *r.moveRotation_;
        moved = moved || r.movePosition_ || r.moveRotation_;
        r.movePosition_.reset();
        r.moveRotation_.reset();
    }
    if (moved) {
        body.position = p;
        body.rotation = q;
        btTransform pose = ToBt(p, q);
        rb->setWorldTransform(pose);
        // A kinematic body keeps its previous pose for the step to derive its sweep velocity from.
        if (!body.kinematic)
            rb->setInterpolationWorldTransform(pose);
        rb->activate(true);
        // The step renews the bounds of awake bodies (this one now is) before it looks for
        // contacts; a query needs them now.
        if (!beforeStep)
            dynamics_->updateSingleAabb(rb);
    }

    // Child colliders on nodes that turn or move within the body (a gun, a turret).
    glm::quat inverse = glm::inverse(body.rotation);
    for (std::size_t i = 0; i < body.colliders.size(); ++i) {
        Transform& ct = body.colliders[i]->transform();
        if (&ct == &t || (!moved && !ct.ChangedSince(since)))
            continue;
        glm::vec3 relPos = inverse * (ct.position() - body.position);
        glm::quat relRot = inverse * ct.rotation();
        if (relPos == body.childPositions[i] && relRot == body.childRotations[i])
            continue;
        body.childPositions[i] = relPos;
        body.childRotations[i] = relRot;
        body.compound->updateChildTransform(static_cast<int>(i),
                                            ToBt(relPos + relRot * body.offsets[i], relRot));
        // The step renews the bounds of awake bodies only.
        if (!beforeStep || !rb->isActive())
            dynamics_->updateSingleAabb(rb);
    }

    if (beforeStep) {
        if (r.pendingForce_ != glm::vec3(0.0f) || r.pendingImpulse_ != glm::vec3(0.0f)) {
            rb->applyCentralForce(ToBt(r.pendingForce_));
            rb->applyCentralImpulse(ToBt(r.pendingImpulse_));
            rb->activate(true);
            r.pendingForce_ = r.pendingImpulse_ = glm::vec3(0.0f);
        }
        body.preStepVelocity = ToGlm(rb->getLinearVelocity());
    }
}

// Wakes the dynamic bodies whose broadphase bounds meet the box. Bounds are coarser than shapes,
// so a near neighbour may wake for nothing; it falls asleep again by itself. Returning true keeps
// the search going.
void PhysicsScene::WakeInAabb(const btVector3& min, const btVector3& max) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (btRigidBody* rb = btRigidBody::upcast(co); rb && !rb->isStaticOrKinematicObject())
                rb->activate(true);
            return true;
        }
    } waker;
    broadphase_->aabbTest(min, max, waker);
}

// Brings the physics side up to date with changes made to the terrain's data: a change of
// structure or a different data object means a rebuild, changed heights only a refresh of the
// area. Called from Sync and through the subscription's callback.
void PhysicsScene::RefreshTerrain(TerrainCollider& terrain) {
    PhysicsBody* body = terrain.body_.get();
    if (!body || !terrain.changes_)
        return;
    TerrainChanges& changes = *terrain.changes_;
    // Taken and dropped, as painting does not alter the collision shape.
    changes.TakeAlphamaps();
    std::shared_ptr<TerrainData> data = terrain.data();
    const bool rebuild = changes.TakeStructure() || !data || data.get() != terrain.builtData_;
    // The heights are taken before the rebuild branch, since building or destroying the body
    // resets the subscription that `changes` refers to. That branch returns without using it
    // again.
    GridRect rect = changes.TakeHeights();
    if (rebuild) {
        if (data && terrain.HasShape()) {
            BuildStandalone(terrain);
        } else {
            DestroyBody(body);
        }
        return;
    }
    if (!rect.empty())
        RefreshTerrainRect(*body, terrain, rect);
}

// Renews what Bullet keeps about the changed area rather than the shape: cached contact points are
// dropped and sleeping bodies woken. Both rest on the old surface and would otherwise hold a body
// up over a new hole.
void PhysicsScene::RefreshTerrainRect(PhysicsBody& body, const TerrainCollider& terrain,
                                      const GridRect& rect) {
    std::shared_ptr<TerrainData> data = terrain.data();
    glm::vec3 origin = body.object->transform().position();
    glm::vec3 cell = data->heightmapScale();
    // One cell of margin on each side: the triangles next to a changed sample move too.
    btVector3 min(origin.x + (rect.x - 1) * cell.x, -1e9f, origin.z + (rect.y - 1) * cell.z);
    // Height is left practically unbounded, as a body at any level over the area may be concerned.
    // Along x, rect.x = 4, xMax() = 6 and cells 2 wide give a box from 6 to 12 past the origin.
    btVector3 max(origin.x + rect.xMax() * cell.x, 1e9f, origin.z + rect.yMax() * cell.z);
    btBroadphaseProxy* ground = body.co->getBroadphaseHandle();
    btOverlappingPairCache* pairs = broadphase_->getOverlappingPairCache();

    struct Refresher : btBroadphaseAabbCallback {
        btBroadphaseProxy* ground;
        btOverlappingPairCache* pairs;
        bool process(const btBroadphaseProxy* proxy) override {
            if (proxy == ground)
                return true;
            auto* other = const_cast<btBroadphaseProxy*>(proxy);
            // A pair that does not exist, or has no algorithm yet, has no contacts to clear. The
            // manifolds themselves stay with their algorithm; only their points go.
            if (btBroadphasePair* pair = pairs->findPair(ground, other); pair && pair->m_algorithm) {
                btManifoldArray manifolds;
                pair->m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i)
                    manifolds[i]->clearManifold();
            }
            // Only moving bodies wake: a standing collider left active would test its pair with
            // the ground (every triangle under a wide one) at each step from then on.
            if (btRigidBody* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(other->m_clientObject));
                rb && !rb->isStaticOrKinematicObject())
                rb->activate(true);
            return true;
        }
    } refresher;
    refresher.ground = ground;
    refresher.pairs = pairs;
    broadphase_->aabbTest(min, max, refresher);
}

// One fixed step. Bodies are put on the ground before Bullet runs and again after it, then poses
// go to the transforms, and contacts are reported last, so handlers see the scene as the step left
// it.
void PhysicsScene::Step(float dt) {
    Sync(true);
    HoldOnTerrain(dt, HoldPass::BeforeStep);
    const auto begin = std::chrono::steady_clock::now();
    // With 0 substeps Bullet advances by exactly dt in one go, without splitting the time or
    // interpolating poses.
    dynamics_->stepSimulation(dt, 0);
    bulletStepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    HoldOnTerrain(dt, HoldPass::AfterStep);
    WriteBack();
    // Read just before the handlers run, so a difference afterwards means that one of them changed
    // the ground.
    const unsigned ground = TerrainVersions();
    // The events are complete before the first handler is called. Handlers may thus destroy bodies
    // without upsetting the walk over Bullet's manifolds.
    Dispatch(CollectContacts());
    // A contact may have dug a crater whose smoothed rim rose under a body: the step still ends
    // with everything on the ground.
    if (TerrainVersions() != ground)
        HoldOnTerrain(dt, HoldPass::AfterGroundChange);
}

// The sum only serves to be compared with an earlier one, so it does no harm if it wraps round.
unsigned PhysicsScene::TerrainVersions() const {
    unsigned sum = 0;
    for (const TerrainCollider* t : terrains_)
        if (std::shared_ptr<TerrainData> data = t->data())
            sum += data->version();
    return sum;
}

// Gathers the terrains once for a pass over many bodies. The data pointers are bare, so the list
// is for use while the terrains still hold their data, not for keeping.
std::vector<PhysicsScene::Ground> PhysicsScene::Grounds() const {
    std::vector<Ground> grounds;
    for (const TerrainCollider* t : terrains_) {
        std::shared_ptr<TerrainData> data = t->data();
        if (t->body_ && data)
            grounds.push_back({t->transform().position(), data->size(), data.get()});
    }
    return grounds;
}

// World height of the ground at a point, or nullopt beyond every terrain's edge. The first terrain
// in the list that covers the point wins. For an origin at x = 100 and a width of 50, x = 125
// gives u = 0.5.
std::optional<float> PhysicsScene::SurfaceAt(const std::vector<Ground>& grounds, float x, float z) {
    for (const Ground& g : grounds) {
        const float u = (x - g.origin.x) / g.size.x, v = (z - g.origin.z) / g.size.z;
        if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)
            return g.origin.y + g.data->GetInterpolatedHeight(u, v);
    }
    return std::nullopt;
}

// How far the body reaches below the ground: positive when sunk in, negative for a gap. Ground at
// 5 and a lowest point at 4.7 give 0.3; a lowest point at 5.5 gives -0.5. The largest value among
// the whole and its parts counts, and nullopt means that no terrain lies under any of them.
std::optional<float> PhysicsScene::DepthUnderTerrain(const std::vector<Ground>& grounds,
                                                     const btRigidBody& rb) {
    std::optional<float> depth;
    auto under = [&](const btVector3& at, float lowest) {
        // value_or makes the first measurement stand even when negative; starting from 0 would
        // turn a gap into contact.
        if (std::optional<float> ground = SurfaceAt(grounds, at.x(), at.z()))
            depth = std::max(depth.value_or(*ground - lowest), *ground - lowest);
    };
    auto test = [&](const btCollisionShape& shape, const btTransform& pose) {
        btVector3 lo, hi;
        shape.getAabb(pose, lo, hi);
        under(pose.getOrigin(), lo.y());
    };
    // The whole body's lowest point over the ground under its origin, and each part's over the
    // ground under that part.
    const btCollisionShape* shape = rb.getCollisionShape();
    const btTransform& pose = rb.getWorldTransform();
    test(*shape, pose);
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape& child = *compound->getChildShape(i);
            const btTransform& local = compound->getChildTransform(i);
            if (child.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                // A sphere's box is its centre give or take its margin, whatever its turn.
                const btVector3 centre = pose(local.getOrigin());
                under(centre, centre.y() - child.getMargin());
            } else {
                test(child, pose * local);
            }
        }
    }
    return depth;
}

void PhysicsScene::HoldOnTerrain(float dt, HoldPass pass) {
    if (terrains_.empty())
        return;
    const bool friction = pass == HoldPass::AfterStep;
    const bool sleepers = pass == HoldPass::AfterGroundChange;
    const float g = -dynamics_->getGravity().y();
    float groundFriction = 0.5f;
    for (const TerrainCollider* t : terrains_)
        if (t->body_)
            groundFriction = t->body_->co->getFriction();
    const std::vector<Ground> grounds = Grounds();
    for (auto& body : bodies_) {
        btRigidBody* rb = body->body();
        // A sleeping body stays put, and a write to the ground under it wakes it.
        if (!body->standsOnTerrain || !rb || body->kinematic || (!sleepers && !rb->isActive()))
            continue;
        const std::optional<float> depth = DepthUnderTerrain(grounds, *rb);
        if (!depth || *depth < -kTouchDistance)
            continue;
        btVector3 v = rb->getLinearVelocity();
        if (*depth > 0.0f) {
            btTransform pose = rb->getWorldTransform();
            pose.getOrigin() += btVector3(0.0f, *depth, 0.0f);
            rb->setWorldTransform(pose);
            rb->setInterpolationWorldTransform(pose);
            if (pass != HoldPass::BeforeStep)
                dynamics_->updateSingleAabb(rb);
            // A sleeping body is not written back after the step: it moves here.
            Transform& t = body->object->transform();
            t.SetPosition(ToGlm(pose.getOrigin()));
            body->position = t.position();
            v.setY(std::max(v.y(), 0.0f));
            if (!rb->isActive())
                rb->activate(true);
        }
        if (friction) {
            // Sliding friction slows the speed along the ground by mu * g each second, to a stop.
            const float mu = rb->getFriction() * groundFriction;
            const btVector3 along(v.x(), 0.0f, v.z());
            const float speed = along.length();
            if (speed > 0.0f) {
                const float slower = std::max(speed - mu * g * dt, 0.0f);
                v = btVector3(v.x() * slower / speed, v.y(), v.z() * slower / speed);
            }
        }
        if (v != rb->getLinearVelocity())
            rb->setLinearVelocity(v);
    }
}

void PhysicsScene::WriteBack() {
    for (auto& body : bodies_) {
        btRigidBody* rb = body->body();
        if (!rb || !rb->isActive())
            continue;
        const btTransform& pose = rb->getWorldTransform();
        Transform& t = body->object->transform();
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        body->position = t.position();
        body->rotation = t.rotation();
        // Since the step's sync only this step moved the object (and the ground hold, which
        // keeps the body's pose too), and its child colliders moved with it: the next sync need
        // not look at the body again. A child object is left to it, as its parent may have moved.
        if (!t.parent())
            body->syncedAt = Transform::lastStamp();
    }
}

// Turns a compound child number into its collider; the two lists are filled in the same order. A
// body that uses its shape directly has no child number, and -1 then falls back to its first
// collider. Null comes only from a rigid body without colliders.
Collider* PhysicsScene::ColliderAt(const PhysicsBody& body, int index) {
    if (body.single)
        return body.single;
    if (body.colliders.empty())
        return nullptr;
    if (index < 0 || index >= static_cast<int>(body.colliders.size()))
        return body.colliders.front();
    return body.colliders[static_cast<std::size_t>(index)];
}

// Finds the pairs that touch after this step and returns an event for those that did not touch
// after the one before. It also replaces touching_, so it must run exactly once a step.
std::vector<PhysicsScene::ContactEvent> PhysicsScene::CollectContacts() {
    // Each touching manifold's deepest point, in the dispatcher's order.
    struct Touch {
        std::pair<std::uint64_t, std::uint64_t> key;
        PhysicsBody* a;
        PhysicsBody* b;
        // Points into Bullet's manifold, so it is good only until contacts change. The events copy
        // out what they need.
        const btManifoldPoint* deepest;
    };
    std::vector<Touch> touches;
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        PhysicsBody* a = BodyOf(m->getBody0());
        PhysicsBody* b = BodyOf(m->getBody1());
        if (!a || !b || a == b)
            continue;
        const btManifoldPoint* deepest = nullptr;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Distance is negative when the shapes overlap. Of points at 0.005, -0.01 and 0.03 the
            // second is taken, and the third would not count as touching at all.
            if (p.getDistance() < kTouchDistance && (!deepest || p.getDistance() < deepest->getDistance()))
                deepest = &p;
        }
        if (deepest)
            touches.push_back({std::minmax(a->id, b->id), a, b, deepest});
    }
    // The pairs touching now, sorted: a pair's first manifold reports it, and only if the pair
    // was not touching after the step before.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touching;
    touching.reserve(touches.size());
    for (const Touch& t : touches)
        touching.push_back(t.key);
    std::sort(touching.begin(), touching.end());
    touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
    std::vector<bool> reported(touching.size(), false);

    std::vector<ContactEvent> events;
    for (const Touch& t : touches) {
        const auto at = static_cast<std::size_t>(std::lower_bound(touching.begin(), touching.end(), t.key) -
                                                 touching.begin());
        if (reported[at])
            continue;
        // Marked before the test for an old contact, so that further manifolds of the same pair
        // are passed over in either case.
        reported[at] = true;
        if (std::binary_search(touching_.begin(), touching_.end(), t.key))
            continue;
        Collider* ca = ColliderAt(*t.a, t.deepest->m_index0);
        Collider* cb = ColliderAt(*t.b, t.deepest->m_index1);
        if (!ca || !cb)
            continue;
        ContactEvent e;
        e.a = ca;
        e.b = cb;
        e.rigidA = t.a->rigidbody;
        e.rigidB = t.b->rigidbody;
        // Halfway between the two surface points, which lie apart when the shapes overlap or leave
        // a gap.
        e.point = (ToGlm(t.deepest->getPositionWorldOnA()) + ToGlm(t.deepest->getPositionWorldOnB())) * 0.5f;
        e.normalOnB = ToGlm(t.deepest->m_normalWorldOnB);
        e.velocityA = t.a->preStepVelocity;
        e.velocityB = t.b->preStepVelocity;
        e.trigger = ca->isTrigger || cb->isTrigger;
        events.push_back(e);
    }
    // Holds the pairs of this step only: bodies that part and meet again are reported anew.
    touching_ = std::move(touching);
    return events;
}

namespace {
// The objects told of a contact on one side: the collider's and, if another, its body's.
std::vector<SceneObject*> Receivers(Collider& collider, Rigidbody* rigidbody) {
    std::vector<SceneObject*> out{&collider.gameObject()};
    if (rigidbody && &rigidbody->gameObject() != out[0])
        out.push_back(&rigidbody->gameObject());
    return out;
}

template <class Call>
void Notify(const std::vector<SceneObject*>& objects, Call call) {
    for (SceneObject* o : objects) {
        // The components are listed as Refs before any is called, because a handler may add or
        // remove some. One destroyed in the meantime comes back null and is skipped; a disabled
        // one is passed over too.
        std::vector<Ref<Component>> components;
        for (const auto& c : o->components())
            components.emplace_back(c.get());
        for (const Ref<Component>& ref : components)
            if (Component* c = ref.Get(); c && c->enabled)
                call(*c);
    }
}
}  // namespace

// Calls the handlers on both sides of each contact. The colliders are looked up afresh for each
// event, and the event is dropped if an earlier handler destroyed either of them.
void PhysicsScene::Dispatch(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b)
            continue;
        Rigidbody* ra = e.rigidA.Get();
        Rigidbody* rb = e.rigidB.Get();
        auto toA = Receivers(*a, ra);
        auto toB = Receivers(*b, rb);
        if (e.trigger) {
            Notify(toA, [&](Component& c) {
                // Looked up again for each call, as the handler before may have destroyed the
                // other collider.
                if (Collider* other = e.b.Get())
                    c.OnTriggerEnter(*other);
            });
            Notify(toB, [&](Component& c) {
                if (Collider* other = e.a.Get())
                    c.OnTriggerEnter(*other);
            });
            continue;
        }
        // Each side gets the contact from its own point of view. If A hits a resting B at (5, 0,
        // 0), A is told (5, 0, 0) and B (-5, 0, 0), and the normal is turned round in the same
        // way.
        Collision seenByA{rb ? &rb->gameObject() : &b->gameObject(),
                          b,
                          rb,
                          e.point,
                          e.normalOnB,
                          e.velocityA - e.velocityB};
        Collision seenByB{ra ? &ra->gameObject() : &a->gameObject(),
                          a,
                          ra,
                          e.point,
                          -e.normalOnB,
                          e.velocityB - e.velocityA};
        Notify(toA, [&](Component& c) { c.OnCollisionEnter(seenByA); });
        Notify(toB, [&](Component& c) { c.OnCollisionEnter(seenByB); });
    }
}

// Cuts the ray's length to the box around everything in the broadphase and returns false if it
// misses the box. With bounds of -10 to 10 on x and a ray of 100 from x = -30 along +x, enter is
// 20, leave is 40 and the distance becomes 41. The start is not moved, so distances still count
// from the origin.
bool PhysicsScene::ClipToBounds(const glm::vec3& origin, const glm::vec3& unit, float& distance) const {
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    float enter = 0.0f, leave = distance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis], d = unit[axis];
        // Parallel to this pair of planes: there is nothing to divide by, and the ray is either
        // between them all along or never.
        if (d == 0.0f) {
            if (o < lo[axis] || o > hi[axis])
                return false;
            continue;
        }
        float a = (lo[axis] - o) / d, b = (hi[axis] - o) / d;
        if (a > b)
            std::swap(a, b);
        // enter starts at 0 and leave at the ray's length, so bounds wholly behind the origin or
        // beyond its reach also end with enter > leave.
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    if (enter > leave)
        return false;
    // A unit past the bounds, so that a face lying on them is met inside the ray, not at its end.
    distance = std::min(distance, leave + 1.0f);
    return true;
}

bool PhysicsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, unsigned layerMask) {
    float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too. A direction close to zero could
    // not be normalised.
    if (!(length > 1e-5f) || !(maxDistance > 0.0f))
        return false;
    float distance = std::min(maxDistance, Physics::kMaxRayDistance);
    // Nothing lies outside the bounds of everything in the simulation: the ray ends where it
    // leaves them (a heightfield walks every cell the ray crosses, even past its edge).
    const glm::vec3 unit = direction / length;
    if (!ClipToBounds(origin, unit, distance))
        return false;
    glm::vec3 to = origin + unit * distance;

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int child = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a child of a compound Bullet reports shape part -1 and puts the child's number
            // in the triangle index. With triangle meshes the index is a real triangle and must
            // not be taken for a collider.
            child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1
                        ? r.m_localShapeInfo->m_triangleIndex
                        : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } callback(ToBt(origin), ToBt(to));
    callback.m_collisionFilterGroup = -1;
    callback.m_collisionFilterMask = static_cast<int>(layerMask);
    dynamics_->rayTest(ToBt(origin), ToBt(to), callback);
    if (!callback.hasHit())
        return false;
    PhysicsBody* body = BodyOf(callback.m_collisionObject);
    Collider* collider = body ? ColliderAt(*body, callback.child) : nullptr;
    if (!collider)
        return false;
    // hit is written only from here on, so a ray that misses leaves the caller's struct as it was.
    hit.collider = collider;
    hit.rigidbody = body->rigidbody;
    hit.gameObject = &collider->gameObject();
    hit.transform = &collider->transform();
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    // The fraction is of the clipped ray, not of maxDistance: 0.25 on a ray cut to 41 is 10.25.
    hit.distance = callback.m_closestHitFraction * distance;
    return true;
}

namespace {
// Whether a sphere or box touches the sphere at `center` (in world space); nullopt for other shapes.
std::optional<bool> SimpleTouch(const btCollisionShape& shape, const btTransform& pose,
                                const btVector3& center, float radius) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const float r = static_cast<const btSphereShape&>(shape).getRadius();
        return (center - pose.getOrigin()).length() <= radius + r;
    }
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        // In the box's own frame the nearest point is found by clamping. With half extents of 1
        // and the centre at (3, 0, 0) it is (1, 0, 0), 2 away, so a radius of 2 just touches. A
        // centre inside the box is its own nearest point, at distance 0.
        const btVector3 local = pose.invXform(center);
        const btVector3 nearest(std::clamp(local.x(), -half.x(), half.x()),
                                std::clamp(local.y(), -half.y(), half.y()),
                                std::clamp(local.z(), -half.z(), half.z()));
        return (local - nearest).length() <= radius;
    }
    return std::nullopt;
}
}  // namespace

std::vector<Collider*> PhysicsScene::Overlap(const glm::vec3& center, float radius, unsigned layerMask) {
    radius = std::max(radius, 0.0f);
    const btVector3 c = ToBt(center);
    // Candidates from the broadphase; spheres and boxes are measured here, anything else (a
    // heightfield, a mesh) is handed to Bullet's contact test.
    struct Candidates : btBroadphaseAabbCallback {
        unsigned mask = 0;
        std::vector<btCollisionObject*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            if (static_cast<unsigned>(proxy->m_collisionFilterGroup) & mask)
                found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } candidates;
    candidates.mask = layerMask;
    broadphase_->aabbTest(c - btVector3(radius, radius, radius), c + btVector3(radius, radius, radius),
                          candidates);

    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, glm::quat(1, 0, 0, 0)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        std::vector<Collider*>* found = nullptr;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* other =
                firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            if (PhysicsBody* body = BodyOf(other))
                if (Collider* collider = ColliderAt(*body, firstIsProbe ? index1 : index0))
                    found->push_back(collider);
            return 0;
        }
    };

    // Each collider once, in creation order: a collider can be met by several shapes or points.
    std::vector<Collider*> found;
    for (btCollisionObject* co : candidates.found) {
        PhysicsBody* body = BodyOf(co);
        if (!body)
            continue;
        const btCollisionShape& shape = *co->getCollisionShape();
        bool measured = true;
        if (shape.isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes() && measured; ++i) {
                const std::optional<bool> touch =
                    SimpleTouch(*compound.getChildShape(i),
                                co->getWorldTransform() * compound.getChildTransform(i), c, radius);
                measured = touch.has_value();
                if (touch.value_or(false))
                    if (Collider* collider = ColliderAt(*body, i))
                        found.push_back(collider);
            }
        } else if (const std::optional<bool> touch = SimpleTouch(shape, co->getWorldTransform(), c, radius)) {
            if (*touch)
                if (Collider* collider = ColliderAt(*body, -1))
                    found.push_back(collider);
        } else {
            measured = false;
        }
        if (!measured) {
            Callback callback;
            callback.probe = &probe;
            callback.found = &found;
            dynamics_->contactPairTest(&probe, co, callback);
        }
    }
    std::sort(found.begin(), found.end(), [](Collider* x, Collider* y) { return x->order_ < y->order_; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
