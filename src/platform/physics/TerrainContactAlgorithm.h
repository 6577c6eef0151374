#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

// Contacts between a box and the terrain taken from the terrain's own surface function: each
// corner of the box against the triangle under it, and each terrain sample inside the box
// against the box's nearest face. Bullet's solver then tumbles and settles the box as before,
// without walking the heightfield's triangles under it (most of a battle's collision time,
// as every wreck throws its parts as boxes).
class TerrainContactAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    TerrainContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                            const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    ~TerrainContactAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Makes this algorithm for a box and a TerrainShape, and `fallback`'s for other heightfields.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btCollisionAlgorithmCreateFunc* fallback) : fallback(fallback) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btCollisionAlgorithmCreateFunc* fallback;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};
