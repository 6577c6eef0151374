#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/render/Bounds.h"

// The six planes of a view-projection; tells whether a box may be seen.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> planes_;
};
