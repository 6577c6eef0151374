/*
 * Keeps a rigid body's state usable whether or not it is in the simulation. Velocities set here
 * are stored and also passed to the Bullet body if there is one; reads prefer the Bullet body,
 * whose values change as it moves. Forces and target poses wait in this object's fields, and
 * PhysicsScene, a friend, has access to them.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsScene.h"

using BulletMath::ToBt;
using BulletMath::ToGlm;

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* rb = body_ ? body_->body() : nullptr)
        return ToGlm(rb->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (btRigidBody* rb = body_ ? body_->body() : nullptr) {
        rb->setLinearVelocity(ToBt(v));
        // Bullet does not integrate a sleeping body, so without this the new velocity would have
        // no effect until something else woke it.
        rb->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* rb = body_ ? body_->body() : nullptr)
        return ToGlm(rb->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (btRigidBody* rb = body_ ? body_->body() : nullptr) {
        rb->setAngularVelocity(ToBt(w));
        rb->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Mass-independent modes are scaled here, so a VelocityChange of 3 on mass 2 is stored as an
    // impulse of 6. For a kinematic body they add nothing.
    float m = isKinematic ? 0.0f : mass;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force * m;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingImpulse_ += force * m;
            break;
    }
}

glm::vec3 Rigidbody::position() const {
    // A pending target comes first, so two relative moves made before one step add up.
    if (movePosition_)
        return *movePosition_;
    if (body_)
        return body_->position;
    return transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (moveRotation_)
        return *moveRotation_;
    if (body_)
        return body_->rotation;
    return transform().rotation();
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    movePosition_ = p;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    moveRotation_ = glm::normalize(q);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* rb = body_ ? body_->body() : nullptr;
    // Without a Bullet body the answer is false, not asleep.
    return rb && !rb->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = body_ ? body_->body() : nullptr)
        rb->activate(true);
}

void Rigidbody::Awake() {
    if (Physics* physics = world().GetSystem<Physics>())
        physics->scene().Register(*this);
}

void Rigidbody::OnDestroy() {
    if (physics_)
        physics_->scene().Unregister(*this);
}
