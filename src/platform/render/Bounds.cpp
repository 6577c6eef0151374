/*
 * Converts between corners and the stored centre and half size to grow, test and transform a box.
 */
#include "platform/render/Bounds.h"

#include <cmath>

void Bounds::SetMinMax(const glm::vec3& lo, const glm::vec3& hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

void Bounds::Encapsulate(const glm::vec3& point) {
    // A default box is a point at the origin, so adding (4, 0, 0) to it spans 0 to 4.
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

bool Bounds::Contains(const glm::vec3& point) const {
    const glm::vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    Bounds out;
    out.center = glm::vec3(m * glm::vec4(center, 1.0f));
    // Each world axis gathers the absolute contributions of the three box axes.
    for (int row = 0; row < 3; ++row) {
        // Absolute values stop a rotation from cancelling extents: a quarter turn about y swaps
        // the x and z half sizes.
        out.extents[row] = std::abs(m[0][row]) * extents.x + std::abs(m[1][row]) * extents.y +
                           std::abs(m[2][row]) * extents.z;
    }
    return out;
}
