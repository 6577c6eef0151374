#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsScene.h"

Collider::Shape BoxCollider::CreateShape(const glm::vec3& scale, bool) const {
    glm::vec3 half = glm::abs(size * scale) * 0.5f;
    return {std::make_unique<btBoxShape>(BulletMath::ToBt(half)), center * scale};
}

std::vector<float> BoxCollider::ShapeKey(const glm::vec3& scale) const {
    return {center.x, center.y, center.z, size.x, size.y, size.z, scale.x, scale.y, scale.z};
}
