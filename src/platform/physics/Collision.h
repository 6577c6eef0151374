#pragma once

#include <glm/glm.hpp>

class Collider;
class Rigidbody;
class SceneObject;

// A solid contact that began in the last physics step, as seen by one of its two objects.
// The pointers stay valid during the contact call (destruction waits for the end of the frame).
struct Collision {
    // The other object: the one carrying the other side's rigid body, else its collider's object.
    SceneObject* gameObject = nullptr;
    // The other side's collider and rigid body (null for a collider without one).
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // World point of the contact and its normal, pointing from the other object towards this one.
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // This object's velocity minus the other's, just before the step.
    glm::vec3 relativeVelocity{0.0f};
};
