#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

// A triangle mesh in the object's frame, from plain vertex and index arrays (three indices a triangle).
// On a moving rigid body, or when `convex` is set, the mesh's convex hull is used, as the
// simulation cannot collide two concave shapes.
class MeshCollider final : public Cloneable<MeshCollider, Collider> {
public:
    bool convex = false;

    // Replaces the mesh; the shape is rebuilt at the next sync.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    Shape CreateShape(const glm::vec3& scale, bool onMovingBody) const override;
    ShapeKey ShapeKeyOf(const glm::vec3& scale) const override;
    bool HasShape() const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    unsigned meshVersion_ = 0;
};
