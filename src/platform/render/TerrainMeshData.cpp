/*
 * Turns a terrain's height samples into a vertex grid and a triangle list, and keeps the vertices
 * in step when heights change. Rebuild reads resolution and scale, remembers the current heights
 * as the undisturbed ground and writes every vertex. Refresh rewrites only the samples a change
 * can reach and returns that rectangle, falling back to Rebuild when the resolution differs.
 * WriteVertex relies on the scale, slope factors and ground that Rebuild sets.
 */
#include "platform/render/TerrainMeshData.h"

#include <algorithm>
#include <cstddef>

// Three floats of position, three of normal, two of texture coordinates and four of colour.
static_assert(sizeof(TerrainMeshData::Vertex) == 12 * sizeof(float), "vertices are sent as tight floats");

TerrainMeshData::TerrainMeshData(std::shared_ptr<const TerrainData> data) : data_(std::move(data)) {}

void TerrainMeshData::WriteVertex(int x, int y) {
    const int r = resolution_;
    const float* heights = data_->heightData();
    const auto at = [&](int column, int row) {
        return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(r) +
                       static_cast<std::size_t>(column)];
    };
    // At the border the sample itself stands in for the missing neighbour, one cell away.
    const int left = std::max(x - 1, 0), right = std::min(x + 1, r - 1);
    const int back = std::max(y - 1, 0), front = std::min(y + 1, r - 1);
    // Between two neighbours the difference spans two cells and takes the .x factor, at the border
    // one cell and .y. With scale_.y = 10 and scale_.x = 2 those are 2.5 and 5.
    const float dx = (at(right, y) - at(left, y)) * (right - left == 2 ? perDx_.x : perDx_.y);
    const float dz = (at(x, front) - at(x, back)) * (front - back == 2 ? perDz_.x : perDz_.y);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Scorched earth: a crater 1.5 units deep is at its darkest.
    const float dug = std::max(0.0f, (ground_[VertexIndex(x, y)] - at(x, y)) * scale_.y);
    // Ground dug 0.75 units deep is half way to the dark colour; raised ground counts as 0 and
    // stays white.
    const glm::vec3 colour =
        glm::mix(glm::vec3(1.0f), glm::vec3(0.36f, 0.31f, 0.27f), std::min(dug / 1.5f, 1.0f));
    vertices_[VertexIndex(x, y)] = {{fx * scale_.x, at(x, y) * scale_.y, fy * scale_.z},
                                    glm::normalize(glm::vec3(-dx, 1.0f, -dz)),
                                    {fx * perCell_, fy * perCell_},
                                    glm::vec4(colour, 1.0f)};
}

void TerrainMeshData::Rebuild() {
    const int r = data_->heightmapResolution();
    scale_ = data_->heightmapScale();
    // Height steps (world units) per world unit across two cells and across one.
    perDx_ = glm::vec2(scale_.y / (2.0f * scale_.x), scale_.y / scale_.x);
    perDz_ = glm::vec2(scale_.y / (2.0f * scale_.z), scale_.y / scale_.z);
    perCell_ = 1.0f / static_cast<float>(r - 1);
    // The triangle list depends on the resolution alone, so new heights on the same grid keep it.
    if (r != resolution_) {
        resolution_ = r;
        vertices_.resize(static_cast<std::size_t>(r) * static_cast<std::size_t>(r));
        BuildIndices();
    }
    // Must precede the vertices, which are coloured by their depth below it; a rebuild therefore
    // makes existing craters count as untouched ground.
    ground_.assign(data_->heightData(), data_->heightData() + vertices_.size());
    for (int y = 0; y < r; ++y) {
        for (int x = 0; x < r; ++x)
            WriteVertex(x, y);
    }
}

void TerrainMeshData::BuildIndices() {
    const int r = resolution_;
    indices_.resize(static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(r - 1) * 6);
    std::uint32_t* out = indices_.data();
    for (int y = 0; y + 1 < r; ++y) {
        for (int x = 0; x + 1 < r; ++x) {
            const auto a = static_cast<std::uint32_t>(VertexIndex(x, y));
            // On a grid of 3 × 3 samples the first quad has a = 0, b = 1, c = 3, d = 4 and yields
            // 0, 3, 1 and 1, 3, 4.
            const std::uint32_t b = a + 1, c = a + static_cast<std::uint32_t>(r), d = c + 1;
            // Both triangles share the edge b–c: (column + 1, row) to (column, row + 1).
            const std::uint32_t quad[6] = {a, c, b, b, c, d};
            out = std::copy(quad, quad + 6, out);
        }
    }
}

GridRect TerrainMeshData::Refresh(const GridRect& written) {
    if (written.empty())
        return {};
    if (data_->heightmapResolution() != resolution_) {
        Rebuild();
        return {0, 0, resolution_, resolution_};
    }
    // Normals of the samples next to the rectangle read its heights too.
    const int x0 = std::max(written.x - 1, 0), y0 = std::max(written.y - 1, 0);
    const int x1 = std::min(written.xMax() + 1, resolution_), y1 = std::min(written.yMax() + 1, resolution_);
    // A rectangle wholly outside the grid leaves nothing to rewrite.
    if (x0 >= x1 || y0 >= y1)
        return {};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            WriteVertex(x, y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
