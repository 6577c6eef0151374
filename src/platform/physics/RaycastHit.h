#pragma once

#include <glm/glm.hpp>

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// What a ray struck first.
struct RaycastHit {
    Collider* collider = nullptr;
    // The rigid body the collider belongs to, or null.
    Rigidbody* rigidbody = nullptr;
    // The object carrying the collider.
    SceneObject* gameObject = nullptr;
    Transform* transform = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};
