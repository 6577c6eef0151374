#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Bounds.h"
#include "platform/render/ResourceId.h"

// Geometry: vertex attributes and a triangle list. Plain data, usable without a GPU;
// the renderer re-uploads a mesh whenever its version changes.
class Mesh {
public:
    std::string name;

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<glm::vec4>& tangents() const { return tangents_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::vector<glm::vec3> vertices);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUVs(std::vector<glm::vec2> uv);
    void SetTangents(std::vector<glm::vec4> tangents);
    void SetColors(std::vector<glm::vec4> colors);
    // Refused (logged, old triangles kept) when the count is not a multiple of 3 or an
    // index lies outside the vertices.
    bool SetTriangles(std::vector<int> triangles);
    void Clear();

    // Area-weighted face normals summed per vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    // From positions, normals and texture coordinates; w holds the handedness (±1).
    void RecalculateTangents();
    const Bounds& bounds() const { return bounds_; }

    // A stand-in drawn instead while the mesh spans fewer than `belowPixels` pixels of the picture's
    // height (a level of detail by size on screen).
    struct Coarser {
        std::shared_ptr<const Mesh> mesh;
        float belowPixels = 0.0f;
    };
    // Ordered from the finest stand-in (largest `belowPixels`) to the coarsest.
    void SetCoarser(std::vector<Coarser> levels) { coarser_ = std::move(levels); }
    const std::vector<Coarser>& coarser() const { return coarser_; }
    // This mesh, or the coarsest stand-in whose threshold `pixels` lies below.
    const Mesh& AtPixels(float pixels) const;

    unsigned version() const { return version_; }
    // Unique among every mesh made in the process (a copy gets a new one); GPU caches key on it.
    std::uint64_t uid() const { return uid_.value; }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec4> tangents_;
    std::vector<glm::vec4> colors_;
    std::vector<int> triangles_;
    Bounds bounds_;
    std::vector<Coarser> coarser_;
    unsigned version_ = 0;
    ResourceId uid_;
};
