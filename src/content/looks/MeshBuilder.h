#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

// Gathers simple solids into one mesh with normals, texture coordinates and vertex colours.
// Triangles wind counter-clockwise seen from outside, so face normals point outwards.
class MeshBuilder {
public:
    // The colour of the parts added from now on.
    void SetColor(const glm::vec4& color) { color_ = color; }
    // Every later part is placed through `m` (positions and normals alike).
    void SetTransform(const glm::mat4& m) { transform_ = m; }
    void ResetTransform() { transform_ = glm::mat4(1.0f); }
    // Round parts added from now on get `share` of the segments and bands asked for, but no fewer
    // than six around and three bands (or what was asked when that is fewer): the same solids
    // coarser, for a stand-in seen small on the screen.
    void SetDetail(float share) { detail_ = share; }

    // An axis-aligned box (before the transform) with flat faces.
    void AddBox(const glm::vec3& center, const glm::vec3& size);
    // A round rod from `from` to `to`, closed at both ends.
    void AddCylinder(const glm::vec3& from, const glm::vec3& to, float radius, int segments = 12);
    // A cone standing on a disc at `base` with its tip at `tip`, closed underneath.
    void AddCone(const glm::vec3& base, const glm::vec3& tip, float radius, int segments = 12);
    // A sphere of `rings` bands and `segments` slices; `radii` may stretch it into an ellipsoid.
    void AddSphere(const glm::vec3& center, const glm::vec3& radii, int rings = 8, int segments = 12);

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

    std::shared_ptr<Mesh> Build(const std::string& name) const;

private:
    int Around(int segments) const;
    int Bands(int rings) const;
    int AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);
    void AddTriangle(int a, int b, int c);
    // A flat disc facing `normal`, fanned from its centre.
    void AddDisc(const glm::vec3& center, const glm::vec3& normal, const glm::vec3& u, const glm::vec3& v,
                 float radius, int segments);

    glm::vec4 color_{1.0f};
    glm::mat4 transform_{1.0f};
    float detail_ = 1.0f;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uvs_;
    std::vector<glm::vec4> colors_;
    std::vector<int> indices_;
};
