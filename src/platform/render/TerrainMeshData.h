#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/terrain/GridRect.h"
#include "platform/terrain/TerrainData.h"

// The terrain's render mesh on the CPU: one vertex per height sample (column x, row y at index
// y × R + x), each quad split along its diagonal from (column + 1, row) to (column, row + 1) as
// the collider splits it. Positions are in the terrain's own space (its base corner at the origin).
// Normals come from central differences of the heights, one-sided at the border, so a write moves
// the normals of the samples one step around it as well. Ground dug below the heights of the last
// full build (a crater) is darkened through the vertex colour, the deeper the darker.
class TerrainMeshData {
public:
    // Laid out as the GPU reads it: position, normal, uv, colour (white, darker where dug).
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;
        glm::vec4 colour;
    };

    explicit TerrainMeshData(std::shared_ptr<const TerrainData> data);

    // Recomputes every vertex at the data's current resolution and size and takes the heights as
    // the undug ground; the indices depend on the resolution only and are rebuilt when it changed.
    void Rebuild();
    // Recomputes the vertices that read the heights of `written` (clamped to the map): the rectangle
    // and the ring of normals around it. Returns the samples rewritten; each of its rows is one
    // contiguous run of the vertex array. After a change of resolution it rebuilds and returns the
    // whole grid (the indices change too, so a GPU copy compares resolution() first).
    GridRect Refresh(const GridRect& written);

    // Side of the grid the vertices were built for (0 before the first Rebuild).
    int resolution() const { return resolution_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t VertexIndex(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(resolution_) +
               static_cast<std::size_t>(column);
    }
    const TerrainData& data() const { return *data_; }

private:
    void WriteVertex(int column, int row);
    void BuildIndices();

    std::shared_ptr<const TerrainData> data_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<float> ground_;
    int resolution_ = 0;
    glm::vec3 scale_{0.0f};
    glm::vec2 perDx_{0.0f};
    glm::vec2 perDz_{0.0f};
    float perCell_ = 0.0f;
};
