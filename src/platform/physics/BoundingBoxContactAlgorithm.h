#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btVector3.h>

class btCompoundShape;
class btPoolAllocator;
class btPersistentManifold;

// Contacts between two bodies that stand on the terrain by its height (the vehicles), taken as
// the two boxes that bound their compounds. Their parts (a hull over the feet that sample the
// ground) lie inside that box, so two vehicles still meet where they show; but a pair costs one
// box-box test instead of one for every pair of parts. Vehicles crowd (a team's robots spawn on
// one line and close on the same enemies), so these pairs grow faster than the vehicles do.
class BoundingBoxContactAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    BoundingBoxContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    ~BoundingBoxContactAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Makes this algorithm for two standing bodies' compounds, and `fallback`'s for other compounds.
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
    // A compound's bounding box in its body's frame (kept small: the algorithm lives in
    // Bullet's pool of fixed-size slots).
    struct Bound {
        explicit Bound(const btCompoundShape& compound);
        btVector3 half, centre;
    };

    Bound bound0_, bound1_;
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};
