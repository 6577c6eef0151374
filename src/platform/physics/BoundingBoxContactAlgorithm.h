#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

#include "platform/physics/ManifoldAlgorithm.h"

class btCollisionShape;
class btPoolAllocator;

// Contacts of a body that stands on the terrain by its height (a vehicle) with another vehicle or
// with a box (a wreck's part, a crate), the vehicle taken as the box that bounds its parts. Its
// parts (a hull over the feet that sample the ground) lie inside that box, so it still meets
// them where it shows; but a pair costs one box-box test instead of one for every pair of parts
// (a ball against a box needs Bullet's general convex test). Vehicles crowd (a team's robots
// spawn on one line and close on the same enemies) among their wrecks' parts, so these pairs grow
// faster than the vehicles do. Shells and blasts (balls) still meet the vehicle part by part.
class BoundingBoxContactAlgorithm final : public ManifoldAlgorithm {
public:
    BoundingBoxContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    // Makes this algorithm for a vehicle and another vehicle or a box, and `fallback`'s otherwise;
    // one for each pair of shape types it is registered for.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        CreateFunc(btCollisionAlgorithmCreateFunc* fallback, const btPoolAllocator& pool)
            : fallback(fallback), pool(pool) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btCollisionAlgorithmCreateFunc* fallback;
        const btPoolAllocator& pool;
    };

private:
    // A side's box in its body's frame: a vehicle's bounds (of its parts as they are when the pair
    // begins; a vehicle's parts all sit on its root), or the box itself.
    struct Bound {
        explicit Bound(const btCollisionShape& shape);
        btVector3 half;
        btTransform pose;
    };

    Bound bound0_, bound1_;
};
