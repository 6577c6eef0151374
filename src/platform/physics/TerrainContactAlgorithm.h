#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include "platform/physics/ManifoldAlgorithm.h"

// Contacts between a box and the terrain taken from the terrain's own surface function: each
// corner of the box against the triangle under it, and each terrain sample inside the box
// against the box's nearest face. Bullet's solver then tumbles and settles the box as before,
// without walking the heightfield's triangles under it (most of a battle's collision time,
// as every wreck throws its parts as boxes).
class TerrainContactAlgorithm final : public ManifoldAlgorithm {
public:
    TerrainContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                            const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    // Makes this algorithm for a box and a TerrainShape, and `fallback`'s for other heightfields.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btCollisionAlgorithmCreateFunc* fallback) : fallback(fallback) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btCollisionAlgorithmCreateFunc* fallback;
    };
};
