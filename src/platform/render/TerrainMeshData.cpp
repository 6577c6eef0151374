#include "platform/render/TerrainMeshData.h"

#include <algorithm>

static_assert(sizeof(TerrainMeshData::Vertex) == 12 * sizeof(float), "vertices are sent as tight floats");

TerrainMeshData::TerrainMeshData(std::shared_ptr<const TerrainData> data) : data_(std::move(data)) {}

void TerrainMeshData::WriteVertex(int x, int y) {
    const int r = resolution_;
    const float* heights = data_->heightData();
    const auto height = [&](int cx, int cy) {
        cx = std::clamp(cx, 0, r - 1);
        cy = std::clamp(cy, 0, r - 1);
        return heights[static_cast<std::size_t>(cy) * static_cast<std::size_t>(r) +
                       static_cast<std::size_t>(cx)] *
               scale_.y;
    };
    // At the border the sample itself stands in for the missing neighbour.
    const int left = std::max(x - 1, 0), right = std::min(x + 1, r - 1);
    const int back = std::max(y - 1, 0), front = std::min(y + 1, r - 1);
    const float dx = (height(right, y) - height(left, y)) / (scale_.x * static_cast<float>(right - left));
    const float dz = (height(x, front) - height(x, back)) / (scale_.z * static_cast<float>(front - back));
    const float cells = static_cast<float>(r - 1);
    vertices_[VertexIndex(x, y)] = {
        {static_cast<float>(x) * scale_.x, height(x, y), static_cast<float>(y) * scale_.z},
        glm::normalize(glm::vec3(-dx, 1.0f, -dz)),
        {static_cast<float>(x) / cells, static_cast<float>(y) / cells},
        glm::vec4(1.0f)};
}

void TerrainMeshData::Rebuild() {
    const int r = data_->heightmapResolution();
    scale_ = data_->heightmapScale();
    if (r != resolution_) {
        resolution_ = r;
        vertices_.resize(static_cast<std::size_t>(r) * static_cast<std::size_t>(r));
    }
    for (int y = 0; y < r; ++y) {
        for (int x = 0; x < r; ++x)
            WriteVertex(x, y);
    }
    indices_.clear();
    indices_.reserve(static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(r - 1) * 6);
    for (int y = 0; y + 1 < r; ++y) {
        for (int x = 0; x + 1 < r; ++x) {
            const auto a = static_cast<std::uint32_t>(VertexIndex(x, y));
            const std::uint32_t b = a + 1, c = a + static_cast<std::uint32_t>(r), d = c + 1;
            // Both triangles share the edge b–c: (column + 1, row) to (column, row + 1).
            indices_.insert(indices_.end(), {a, c, b, b, c, d});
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
    if (x0 >= x1 || y0 >= y1)
        return {};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            WriteVertex(x, y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
