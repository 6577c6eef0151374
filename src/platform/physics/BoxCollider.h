#pragma once

#include "platform/physics/Collider.h"

// A box of `size` centred at `center` in the object's frame.
class BoxCollider final : public Cloneable<BoxCollider, Collider> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    Shape CreateShape(const glm::vec3& scale, bool onMovingBody) const override;
    ShapeKey ShapeKeyOf(const glm::vec3& scale) const override;
};
