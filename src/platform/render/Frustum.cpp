/*
 * Takes six inward-facing planes from a view-projection matrix and tests boxes against them one at
 * a time. A box near a corner of the view may pass though it is out of sight.
 */
#include "platform/render/Frustum.h"

#include <cmath>

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combined as in Gribb and Hartmann; GLM stores columns.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& p : planes_)
        p /= glm::length(glm::vec3(p));
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        // How far the box extends from its centre along the plane's normal.
        const float reach =
            std::abs(n.x) * box.extents.x + std::abs(n.y) * box.extents.y + std::abs(n.z) * box.extents.z;
        if (glm::dot(n, box.center) + p.w < -reach)
            return false;
    }
    return true;
}
