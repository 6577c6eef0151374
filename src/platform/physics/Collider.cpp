/*
 * Ties a collider to its world's PhysicsScene from Awake to OnDestroy and finds the rigid body it
 * moves with.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"

Rigidbody* Collider::attachedRigidbody() const {
    if (body_ && body_->rigidbody)
        return body_->rigidbody;
    // With no body to ask, climbs from the collider's own object; the nearest active, enabled
    // Rigidbody wins, and disabled ones are passed over.
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (auto* r = t->gameObject().GetComponent<Rigidbody>(); r && r->isActiveAndEnabled())
            return r;
    }
    return nullptr;
}

void Collider::Awake() {
    if (Physics* physics = world().GetSystem<Physics>())
        physics->scene().Register(*this);
}

void Collider::OnDestroy() {
    if (physics_)
        physics_->scene().Unregister(*this);
}
