#pragma once

#include <glm/glm.hpp>

// An axis-aligned box given by its centre and half size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    void SetMinMax(const glm::vec3& lo, const glm::vec3& hi);
    void Encapsulate(const glm::vec3& point);
    bool Contains(const glm::vec3& point) const;
    // The box around this one after the affine transform `m`.
    Bounds Transformed(const glm::mat4& m) const;
};
