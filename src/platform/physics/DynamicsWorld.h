#pragma once

#include <btBulletDynamicsCommon.h>

// Bullet's discrete world with one sweep per fast body and step instead of two. A body with
// continuous detection is swept once to make a speculative contact for the solver and once
// more to clamp its motion at the first thing in its path; the clamp alone already stops it
// there, and the contact at that place is found in the next step as any other. Each sweep of
// a shell near the ground walks the heightfield's triangles along its path, which made the
// first one a tenth of a battle's frame.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
};
