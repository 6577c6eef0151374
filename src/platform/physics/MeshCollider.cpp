/*
 * Turns vertex and index arrays into Bullet shapes with the world scale already applied to the
 * points. SetMesh checks and stores the arrays and raises a version; ShapeKeyOf puts that version
 * in the key, so a body holding the old shape is seen to need a new one. CreateShape then makes a
 * hull or a triangle tree.
 */
#include "platform/physics/MeshCollider.h"

#include <stdexcept>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsScene.h"

namespace {
// Owns the triangles the tree of a static mesh shape refers to (the holder is built first).
struct TriangleHolder {
    std::unique_ptr<btTriangleMesh> triangles;
};

class OwnedMeshShape : private TriangleHolder, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleHolder{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};
}  // namespace

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("mesh indices must come in threes");
    // The checks run before a member is touched, so a throw leaves the old mesh and its version in
    // place.
    for (std::uint32_t i : indices)
        if (i >= vertices.size())
            throw std::out_of_range("mesh index past the vertices");
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++meshVersion_;
}

bool MeshCollider::HasShape() const {
    return !indices_.empty();
}

Collider::Shape MeshCollider::CreateShape(const glm::vec3& scale, bool onMovingBody) const {
    using BulletMath::ToBt;
    if (convex || onMovingBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds, which are then worked out once for all the points.
        for (const glm::vec3& v : vertices_)
            hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        return {std::move(hull), glm::vec3(0.0f)};
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3)
        mesh->addTriangle(ToBt(vertices_[indices_[i]] * scale), ToBt(vertices_[indices_[i + 1]] * scale),
                          ToBt(vertices_[indices_[i + 2]] * scale));
    return {std::make_unique<OwnedMeshShape>(std::move(mesh)), glm::vec3(0.0f)};
}

Collider::ShapeKey MeshCollider::ShapeKeyOf(const glm::vec3& scale) const {
    return ShapeKey{static_cast<float>(meshVersion_), convex ? 1.0f : 0.0f, scale.x, scale.y, scale.z};
}
