#include "platform/physics/BoundingBoxContactAlgorithm.h"

#include <cstddef>
#include <utility>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btPoolAllocator.h>

#include "platform/physics/PhysicsBody.h"

namespace {
// The corners of the box around the compound's parts as they are, without the compound's own
// margin.
std::pair<btVector3, btVector3> PartsBounds(const btCompoundShape& compound) {
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        btVector3 childLo, childHi;
        compound.getChildShape(i)->getAabb(compound.getChildTransform(i), childLo, childHi);
        lo.setMin(childLo);
        hi.setMax(childHi);
    }
    return {lo, hi};
}

// The top compound of a body that stands on the terrain (not one of its parts, which share the
// body's wrapper object when Bullet pairs the parts of two compounds).
bool IsVehicle(const btCollisionObjectWrapper* w) {
    const btCollisionObject* co = w->getCollisionObject();
    const auto* body = static_cast<const PhysicsBody*>(co->getUserPointer());
    return body && body->standsOnTerrain && body->compound &&
           w->getCollisionShape() == body->compound.get() && body->compound->getNumChildShapes() > 0;
}

// The one box of a compound made of just that (a part whose box sits off its object's origin).
const btBoxShape* OnlyBox(const btCompoundShape& compound) {
    if (compound.getNumChildShapes() != 1 || compound.getChildShape(0)->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return nullptr;
    return static_cast<const btBoxShape*>(compound.getChildShape(0));
}

// A box, alone or as a compound's only part, on a body that does not stand on the terrain.
bool IsBox(const btCollisionObjectWrapper* w) {
    const btCollisionShape* shape = w->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
        return true;
    return shape->isCompound() && !IsVehicle(w) && OnlyBox(static_cast<const btCompoundShape&>(*shape));
}
}  // namespace

BoundingBoxContactAlgorithm::Bound::Bound(const btCollisionShape& shape) : pose(btTransform::getIdentity()) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    if (const btBoxShape* box = OnlyBox(compound)) {
        half = box->getHalfExtentsWithMargin();
        pose = compound.getChildTransform(0);
        return;
    }
    const auto [lo, hi] = PartsBounds(compound);
    half = (hi - lo) * 0.5f;
    pose.setOrigin((hi + lo) * 0.5f);
}

BoundingBoxContactAlgorithm::BoundingBoxContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                         const btCollisionObjectWrapper* body0,
                                                         const btCollisionObjectWrapper* body1)
    : ManifoldAlgorithm(ci, body0, body1),
      bound0_(*body0->getCollisionShape()),
      bound1_(*body1->getCollisionShape()) {}

void BoundingBoxContactAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1,
                                                   const btDispatcherInfo& info, btManifoldResult* result) {
    result->setPersistentManifold(manifold_);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = body0->getWorldTransform() * bound0_.pose;
    input.m_transformB = body1->getWorldTransform() * bound1_.pose;
    const btBoxShape box0(bound0_.half), box1(bound1_.half);
    btBoxBoxDetector detector(&box0, &box1);
    detector.getClosestPoints(input, *result, info.m_debugDraw);
    if (ownManifold_)
        result->refreshContactPoints();
}

btCollisionAlgorithm* BoundingBoxContactAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    const bool vehicle0 = IsVehicle(body0), vehicle1 = IsVehicle(body1);
    if (!(vehicle0 && (vehicle1 || IsBox(body1))) && !(vehicle1 && IsBox(body0)))
        return fallback->CreateCollisionAlgorithm(ci, body0, body1);
    // Bullet's pool hands out slots of its largest algorithm's size without checking the size asked.
    void* memory = sizeof(BoundingBoxContactAlgorithm) <= static_cast<std::size_t>(pool.getElementSize())
                       ? ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoundingBoxContactAlgorithm))
                       : btAlignedAlloc(sizeof(BoundingBoxContactAlgorithm), 16);
    return new (memory) BoundingBoxContactAlgorithm(ci, body0, body1);
}
