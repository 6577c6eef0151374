#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

class btPersistentManifold;

// The part every contact algorithm of ours shares: the manifold its contacts go to (the one
// Bullet hands over, else one of its own) and the continuous test it does not do.
class ManifoldAlgorithm : public btActivatingCollisionAlgorithm {
public:
    ManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1);
    ~ManifoldAlgorithm() override;

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

protected:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};
