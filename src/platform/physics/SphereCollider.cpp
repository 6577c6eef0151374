/*
 * Builds a Bullet sphere for the object's scale, and a key from the values that shape depends on.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsScene.h"

Collider::Shape SphereCollider::CreateShape(const glm::vec3& scale, bool) const {
    glm::vec3 s = glm::abs(scale);
    // A sphere cannot stretch: radius 0.5 at scale (1, -3, 2) becomes 1.5.
    float r = std::abs(radius) * std::max({s.x, s.y, s.z});
    return {std::make_unique<btSphereShape>(r), center * scale};
}

Collider::ShapeKey SphereCollider::ShapeKeyOf(const glm::vec3& scale) const {
    return ShapeKey{center.x, center.y, center.z, radius, scale.x, scale.y, scale.z};
}
