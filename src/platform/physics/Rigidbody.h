#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/physics/NotCopied.h"

class Physics;
struct PhysicsBody;

enum class CollisionDetectionMode { Discrete, Continuous };
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Makes its object (with the colliders on it and below it) a moving body of the simulation.
// The body follows its object: moving the object moves the body before the next step, and the
// step writes the body's pose back. Values set before the body joins the simulation (it joins
// at the next step or query) are handed to it then.
class Rigidbody final : public Cloneable<Rigidbody> {
public:
    float mass = 1.0f;
    // Linear and angular damping, as fractions of velocity lost per second (0 to 1).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by MovePosition, MoveRotation or its object; pushes others, is never pushed.
    bool isKinematic = false;
    bool freezeRotation = false;
    // Stands on terrain by the terrain's height rather than by contacts: it never meets a terrain
    // collider in the simulation, and whenever one of its colliders comes out of a move or a step
    // with its lowest point under the terrain surface beneath it, the body is lifted onto the
    // surface and loses its downward speed; while it touches the ground it slides with the
    // ground's friction. Whatever moves it (its object, a push, a crater dug under it, a slope),
    // it cannot end a step inside the ground. Off the terrain it falls freely.
    bool standsOnTerrain = false;
    // Continuous for small fast bodies (shells), so they cannot pass through thin ground in one step.
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& w);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // The body's pose, or the target of a pending move.
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Moves the body to the pose during the next step (a kinematic body sweeps there and
    // pushes what is in the way; a dynamic one is placed there, keeping its velocity).
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    bool IsSleeping() const;
    void WakeUp();
    // True while the body takes part in the simulation.
    bool isSimulated() const { return static_cast<bool>(body_); }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class PhysicsScene;

    NotCopied<Physics> physics_;
    NotCopied<PhysicsBody> body_;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};
    glm::vec3 pendingImpulse_{0.0f};
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
    int wantedColliders_ = -1;   // colliders the current sync gives it; -1 while it takes no part
    bool placedActive_ = false;  // its object's active state then
    bool placedLive_ = false;    // whether it took part when the colliders were last placed
};
