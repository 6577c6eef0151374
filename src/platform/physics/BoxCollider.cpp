/*
 * Builds Bullet boxes from size, centre and world scale.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsScene.h"

Collider::Shape BoxCollider::CreateShape(const glm::vec3& scale, bool) const {
    // Bullet takes half extents; abs keeps them non-negative under a mirroring scale, so size 2 at
    // scale -3 gives 3.
    glm::vec3 half = glm::abs(size * scale) * 0.5f;
    return {std::make_unique<btBoxShape>(BulletMath::ToBt(half)), center * scale};
}

Collider::ShapeKey BoxCollider::ShapeKeyOf(const glm::vec3& scale) const {
    return ShapeKey{center.x, center.y, center.z, size.x, size.y, size.z, scale.x, scale.y, scale.z};
}
