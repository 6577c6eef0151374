// What the game costs over Bullet alone. A 20-vehicle battle is played as in bench_battle, and
// once a game second the census of its Bullet world is taken: every body's shapes, mass, pose,
// velocities, sleep state, friction, damping and filter. Each census is then built as a bare Bullet
// world (Bullet's default collision set-up and solver, nothing of the engine) and stepped for a
// game second at the same fixed step. The figure is the battle's wall-clock time per game second
// (robots, engine and Bullet together) over the bare worlds' time per game second: how much of a
// battle's cost is ours. Seeds 1 to 4 make a round; three rounds are played and the median round
// printed, with the rounds. The battles run with the runner's ground watch, as battle-sim always
// does; its share of the battles' time is a figure of its own and is left out of the ratio (a
// room server does not watch).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include "BattleSim.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kGameSeconds = 120.0f;
constexpr float kFixedStep = 0.02f;
constexpr int kStepsPerCensus = 50;
constexpr int kRounds = 3;
constexpr int kSeeds = 4;
// The heightfield's filter group in the bare world: a bit of its own, which held bodies leave
// out of their masks.
constexpr int kTerrainGroup = 1 << 30;

// The shapes a census copied, owned together (a compound refers to its children).
struct ShapeStore {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::vector<float>> heights;

    btCollisionShape* Keep(std::unique_ptr<btCollisionShape> shape) {
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }
};

// A copy of a shape as Bullet's own classes. A heightfield keeps the heights it had when copied;
// a kind the battle's bodies do not use in steps (a static mesh) is shared with the battle.
btCollisionShape* Copy(const btCollisionShape& shape, ShapeStore& store) {
    btCollisionShape* copy = nullptr;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            copy = store.Keep(std::make_unique<btBoxShape>(box.getHalfExtentsWithMargin()));
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            copy = store.Keep(
                std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(shape).getRadius()));
            break;
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            const auto& hull = static_cast<const btConvexHullShape&>(shape);
            copy = store.Keep(
                std::make_unique<btConvexHullShape>(&hull.getUnscaledPoints()->x(), hull.getNumPoints()));
            break;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            auto out = std::make_unique<btCompoundShape>();
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                out->addChildShape(compound.getChildTransform(i), Copy(*compound.getChildShape(i), store));
            copy = store.Keep(std::move(out));
            break;
        }
        case TERRAIN_SHAPE_PROXYTYPE: {
            // The battle has one heightfield, the active terrain's, built from its normalised heights.
            const TerrainData& data = *Terrain::activeTerrain()->terrainData;
            const int resolution = data.heightmapResolution();
            const float* first = data.heightData();
            std::vector<float>& heights = store.heights.emplace_back(
                first, first + static_cast<std::ptrdiff_t>(resolution) * resolution);
            auto out = std::make_unique<btHeightfieldTerrainShape>(resolution, resolution, heights.data(),
                                                                   0.0f, 1.0f, 1, false);
            out->setLocalScaling(shape.getLocalScaling());
            return store.Keep(std::move(out));
        }
        default:
            return const_cast<btCollisionShape*>(&shape);
    }
    copy->setMargin(shape.getMargin());
    return copy;
}

struct BodyRecord {
    btCollisionShape* shape = nullptr;
    bool rigid = false;
    float mass = 0.0f;
    btVector3 inertia{0, 0, 0};
    btTransform pose;
    btVector3 velocity{0, 0, 0}, spin{0, 0, 0};
    btVector3 angularFactor{1, 1, 1}, gravity{0, 0, 0};
    int activation = ACTIVE_TAG, flags = 0, bodyFlags = 0;
    float friction = 0.5f, restitution = 0.0f, linearDamping = 0.0f, angularDamping = 0.0f;
    float sleepSpeed = 0.8f, sleepSpin = 1.0f, ccdThreshold = 0.0f, ccdRadius = 0.0f;
    int group = 1, mask = -1;
    // Stands on the terrain by the engine's height hold: the bare world gives it no gravity and
    // no contact with the ground, as the battle's world gives it none with the heightfield.
    bool heldOnTerrain = false;
    bool terrain = false;
};

struct Census {
    ShapeStore store;
    std::vector<BodyRecord> bodies;
};

std::unique_ptr<Census> Take(const btDiscreteDynamicsWorld& world) {
    auto census = std::make_unique<Census>();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& co = *objects[i];
        BodyRecord r;
        r.shape = Copy(*co.getCollisionShape(), census->store);
        r.pose = co.getWorldTransform();
        r.activation = co.getActivationState();
        r.flags = co.getCollisionFlags();
        r.friction = co.getFriction();
        r.restitution = co.getRestitution();
        r.ccdThreshold = co.getCcdMotionThreshold();
        r.ccdRadius = co.getCcdSweptSphereRadius();
        r.group = co.getBroadphaseHandle()->m_collisionFilterGroup;
        r.mask = co.getBroadphaseHandle()->m_collisionFilterMask;
        if (const auto* body = static_cast<const PhysicsBody*>(co.getUserPointer())) {
            r.heldOnTerrain = body->standsOnTerrain;
            r.terrain = body->terrain;
        }
        if (const btRigidBody* rb = btRigidBody::upcast(&co)) {
            r.rigid = true;
            r.mass = rb->getInvMass() > 0.0f ? 1.0f / rb->getInvMass() : 0.0f;
            const btVector3 inv = rb->getInvInertiaDiagLocal();
            r.inertia = btVector3(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                  inv.z() > 0 ? 1 / inv.z() : 0);
            r.velocity = rb->getLinearVelocity();
            r.spin = rb->getAngularVelocity();
            r.angularFactor = rb->getAngularFactor();
            r.gravity = rb->getGravity();
            r.bodyFlags = rb->getFlags();
            r.linearDamping = rb->getLinearDamping();
            r.angularDamping = rb->getAngularDamping();
            r.sleepSpeed = rb->getLinearSleepingThreshold();
            r.sleepSpin = rb->getAngularSleepingThreshold();
        }
        census->bodies.push_back(r);
    }
    return census;
}

// Builds the census as a bare world and returns the wall-clock seconds its steps took.
double Replay(const Census& census) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (BodyRecord r : census.bodies) {
        if (r.terrain)
            r.group = kTerrainGroup;
        if (r.heldOnTerrain) {
            r.mask &= ~kTerrainGroup;
            r.gravity = btVector3(0, 0, 0);
            r.bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
        }
        if (r.rigid) {
            btRigidBody::btRigidBodyConstructionInfo info(r.mass, nullptr, r.shape, r.inertia);
            info.m_startWorldTransform = r.pose;
            info.m_linearDamping = r.linearDamping;
            info.m_angularDamping = r.angularDamping;
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setFlags(r.bodyFlags);
            rb->setAngularFactor(r.angularFactor);
            rb->setSleepingThresholds(r.sleepSpeed, r.sleepSpin);
            world.addRigidBody(rb.get(), r.group, r.mask);
            rb->setGravity(r.gravity);
            rb->setLinearVelocity(r.velocity);
            rb->setAngularVelocity(r.spin);
            objects.push_back(std::move(rb));
        } else {
            auto co = std::make_unique<btCollisionObject>();
            co->setCollisionShape(r.shape);
            co->setWorldTransform(r.pose);
            objects.push_back(std::move(co));
            world.addCollisionObject(objects.back().get(), r.group, r.mask);
        }
        btCollisionObject& co = *objects.back();
        co.setCollisionFlags(r.flags);
        co.forceActivationState(r.activation);
        co.setFriction(r.friction);
        co.setRestitution(r.restitution);
        co.setCcdMotionThreshold(r.ccdThreshold);
        co.setCcdSweptSphereRadius(r.ccdRadius);
    }
    const auto t0 = Clock::now();
    for (int i = 0; i < kStepsPerCensus; ++i)
        world.stepSimulation(kFixedStep, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    for (auto& co : objects) {
        if (btRigidBody* rb = btRigidBody::upcast(co.get()))
            world.removeRigidBody(rb);
        else
            world.removeCollisionObject(co.get());
    }
    return seconds;
}

struct Costs {
    double gameWall = 0.0, gameSeconds = 0.0, bareWall = 0.0, bareSeconds = 0.0, watch = 0.0;
    long bodies = 0, censuses = 0;
};

void Play(int seed, Costs& costs) {
    SimOptions options;
    options.seed = static_cast<std::uint32_t>(seed);
    options.players = 20;
    options.timeLimit = kGameSeconds;
    options.watchGround = true;
    BattleSim sim(options);
    World& world = sim.world();
    std::vector<std::unique_ptr<Census>> censuses;
    const double start = world.clock().time;
    double nextCensus = start + 1.0;
    bool going = true;
    while (going) {
        const auto t0 = Clock::now();
        going = sim.Step();
        costs.gameWall += std::chrono::duration<double>(Clock::now() - t0).count();
        if (world.clock().time >= nextCensus) {
            censuses.push_back(Take(sim.physics().bulletWorld()));
            nextCensus += 1.0;
        }
    }
    costs.gameSeconds += world.clock().time - start;
    costs.watch += sim.ground().seconds();
    // Replayed while the battle's world still holds the shapes a census shares with it.
    for (const auto& census : censuses) {
        costs.bareWall += Replay(*census);
        costs.bareSeconds += kStepsPerCensus * kFixedStep;
        costs.bodies += static_cast<long>(census->bodies.size());
        ++costs.censuses;
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    std::vector<double> ratios, watchShares;
    Costs all;
    for (int round = 0; round < kRounds; ++round) {
        Costs costs;
        for (int seed = 1; seed <= kSeeds; ++seed)
            Play(seed, costs);
        const double game = costs.gameWall - costs.watch;
        const double ratio = (game / costs.gameSeconds) / (costs.bareWall / costs.bareSeconds);
        std::printf("round %d: game %.3f ms, bare Bullet %.3f ms per game second, ratio %.2f\n", round + 1,
                    1000.0 * game / costs.gameSeconds, 1000.0 * costs.bareWall / costs.bareSeconds, ratio);
        ratios.push_back(ratio);
        watchShares.push_back(costs.watch / costs.gameWall);
        all.bareWall += costs.bareWall;
        all.bareSeconds += costs.bareSeconds;
        all.bodies += costs.bodies;
        all.censuses += costs.censuses;
    }
    std::printf("bodies per census: %.1f\n",
                static_cast<double>(all.bodies) / static_cast<double>(all.censuses));
    std::printf("battle.bare_bullet_realtime_factor_20: %.1f\n", all.bareSeconds / all.bareWall);
    std::printf("battle.ground_watch_share: %.4f\n", Median(watchShares));
    std::printf("battle.vs_bare_bullet_ratio: %.2f\n", Median(ratios));
    std::printf("battle.vs_bare_bullet_ratio rounds: ");
    for (std::size_t i = 0; i < ratios.size(); ++i)
        std::printf("%s%.2f", i ? ", " : "", ratios[i]);
    std::printf("\n");
    return 0;
}
