/*
 * Fills Bullet's contact manifold for a box resting on or sunk into the terrain. The create
 * function picks this algorithm or the fallback for a pair; after that, processCollision works in
 * the ground's local frame, first with the box's corners and then with the terrain samples inside
 * it. Both passes report through one lambda, which converts to world space and to the body order
 * the manifold expects.
 */
#include "platform/physics/TerrainContactAlgorithm.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "platform/physics/TerrainShape.h"

namespace {
// True for other Bullet heightfields too, as they share this shape type; CreateFunc tells them
// apart with a cast.
bool IsGround(const btCollisionObjectWrapper* w) {
    return w->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
}
}  // namespace

TerrainContactAlgorithm::TerrainContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1)
    : ManifoldAlgorithm(ci, body0, body1) {}

void TerrainContactAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                               btManifoldResult* result) {
    // The pair can arrive in either order, so the roles are settled before the casts below, which
    // are unchecked.
    const bool groundFirst = IsGround(body0);
    const btCollisionObjectWrapper* groundWrap = groundFirst ? body0 : body1;
    const btCollisionObjectWrapper* boxWrap = groundFirst ? body1 : body0;
    const auto& ground = static_cast<const TerrainShape&>(*groundWrap->getCollisionShape());
    const auto& box = static_cast<const btBoxShape&>(*boxWrap->getCollisionShape());
    result->setPersistentManifold(manifold_);

    const btTransform& groundPose = groundWrap->getWorldTransform();
    const btTransform boxPose = boxWrap->getWorldTransform();
    const btTransform boxInGround = groundPose.inverseTimes(boxPose);
    const btVector3 half = box.getHalfExtentsWithMargin();
    // Corners a little above the ground count too, up to the distance at which Bullet drops a
    // contact, so a resting box keeps its contacts from step to step.
    const float reach = manifold_->getContactBreakingThreshold();
    // The manifold wants its second body's point and normal (towards its first body).
    const bool groundIsB = manifold_->getBody1() == groundWrap->getCollisionObject();
    auto add = [&](const btVector3& normalOnGround, const btVector3& onGround, float distance) {
        const btVector3 normal = groundPose.getBasis() * normalOnGround;
        const btVector3 point = groundPose * onGround;
        // Distance is negative when sunk in. If the ground is the manifold's first body, the point
        // moves along the normal onto the box and the normal is reversed.
        if (groundIsB)
            result->addContactPoint(normal, point, distance);
        else
            result->addContactPoint(-normal, point + normal * distance, distance);
    };

    // The corners against the triangle under each: its plane's distance along its normal.
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs: i = 5 gives +x, -y, +z.
        const btVector3 corner(i & 1 ? half.x() : -half.x(), i & 2 ? half.y() : -half.y(),
                               i & 4 ? half.z() : -half.z());
        const btVector3 p = boxInGround * corner;
        const std::optional<TerrainData::Surface> s = ground.SurfaceAt(p.x(), p.z());
        if (!s)
            continue;
        // Turns the vertical gap into the distance to the triangle's plane: 0.2 above a slope
        // whose normal has y = 0.5 is 0.1 away.
        const float distance = (p.y() - s->height) * s->normal.y;
        if (distance >= reach)
            continue;
        const btVector3 n(s->normal.x, s->normal.y, s->normal.z);
        add(n, p - n * distance, distance);
    }

    // Terrain samples inside the box (a peak or ridge under a face) against its nearest face.
    btVector3 lo, hi;
    box.getAabb(boxInGround, lo, hi);
    const TerrainShape::Samples samples = ground.SamplesWithin(lo.x(), lo.z(), hi.x(), hi.z());
    for (int row = samples.row0; row <= samples.row1; ++row) {
        for (int column = samples.column0; column <= samples.column1; ++column) {
            const btVector3 sample = ground.SampleAt(column, row);
            // A cheap height test that skips the transform for samples which cannot be in the box.
            if (sample.y() < lo.y() || sample.y() > hi.y())
                continue;
            const btVector3 local = boxInGround.invXform(sample);
            // Finds the face with the shortest way out. With half sizes of 0.5, a sample at local
            // (0, -0.4, 0.1) has depths 0.5, 0.1 and 0.4, so y wins and the box is pushed 0.1
            // towards its own +y.
            int axis = 0;
            float depth = half.x() - std::abs(local.x());
            for (int a = 1; a < 3; ++a)
                if (half[a] - std::abs(local[a]) < depth) {
                    depth = half[a] - std::abs(local[a]);
                    axis = a;
                }
            // The smallest depth is positive only if the sample is inside along all three axes.
            if (depth <= 0.0f)
                continue;
            btVector3 face(0.0f, 0.0f, 0.0f);
            face[axis] = local[axis] < 0.0f ? 1.0f : -1.0f;  // pushes the box off the sample
            add(boxInGround.getBasis() * face, sample, -depth);
        }
    }
    // Points kept from earlier steps are measured again at the current poses, and those that have
    // drifted apart are dropped.
    if (ownManifold_)
        result->refreshContactPoints();
}

btCollisionAlgorithm* TerrainContactAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    const btCollisionObjectWrapper* groundWrap = IsGround(body0) ? body0 : body1;
    if (!dynamic_cast<const TerrainShape*>(groundWrap->getCollisionShape()))
        return fallback->CreateCollisionAlgorithm(ci, body0, body1);
    // The memory belongs to the dispatcher, which also frees it, hence the placement new.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TerrainContactAlgorithm));
    return new (memory) TerrainContactAlgorithm(ci, body0, body1);
}
