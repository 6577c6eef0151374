#pragma once

#include "platform/physics/Collider.h"

// A sphere of `radius` centred at `center` in the object's frame (scaled by the largest scale axis).
class SphereCollider final : public Cloneable<SphereCollider, Collider> {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    Shape CreateShape(const glm::vec3& scale, bool onMovingBody) const override;
    ShapeKey ShapeKeyOf(const glm::vec3& scale) const override;
};
