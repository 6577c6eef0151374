/*
 * Drops Bullet's predictive contacts each time without creating new ones.
 */
#include "platform/physics/DynamicsWorld.h"

void DynamicsWorld::createPredictiveContacts(btScalar) {
    releasePredictiveContacts();
}
