/*
 * Collects contacts in the manifold passed in, or else in one taken from the dispatcher, and gives
 * back on destruction just the one it took.
 */
#include "platform/physics/ManifoldAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

ManifoldAlgorithm::ManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                     const btCollisionObjectWrapper* body0,
                                     const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(ci.m_manifold) {
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
}

ManifoldAlgorithm::~ManifoldAlgorithm() {
    if (ownManifold_)
        m_dispatcher->releaseManifold(manifold_);
}

void ManifoldAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    // A borrowed manifold is left out, since its owner lists it and a second entry would be
    // handled twice.
    if (ownManifold_)
        manifolds.push_back(manifold_);
}
