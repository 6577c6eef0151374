#include "platform/render/gl/GlTerrainMesh.h"

#include <algorithm>

namespace {

constexpr int kFloats = 12;  // position 3, normal 3, uv 2, colour 4

}  // namespace

GlTerrainMesh::GlTerrainMesh(std::shared_ptr<TerrainData> data)
    : data_(std::move(data)), changes_(data_->Subscribe()) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const int sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kFloats * sizeof(float),
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
    changes_->structure = true;
}

GlTerrainMesh::~GlTerrainMesh() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
}

void GlTerrainMesh::WriteVertex(int x, int y) {
    const int r = resolution_;
    const glm::vec3 scale = data_->heightmapScale();
    auto height = [&](int cx, int cy) { return data_->GetHeight(cx, cy); };  // clamped at the edges
    // Central differences of the surface; at the border the sample itself stands in.
    const float dx =
        (height(x + 1, y) - height(x - 1, y)) / (scale.x * (std::min(x + 1, r - 1) - std::max(x - 1, 0)));
    const float dz =
        (height(x, y + 1) - height(x, y - 1)) / (scale.z * (std::min(y + 1, r - 1) - std::max(y - 1, 0)));
    const glm::vec3 n = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
    const float u = static_cast<float>(x) / (r - 1), v = static_cast<float>(y) / (r - 1);
    const float values[kFloats] = {x * scale.x, height(x, y), y * scale.z, n.x, n.y, n.z, u, v, 1, 1, 1, 1};
    std::copy(values, values + kFloats, vertices_.begin() + (static_cast<std::size_t>(y) * r + x) * kFloats);
}

void GlTerrainMesh::Rebuild(RenderStats& stats) {
    resolution_ = data_->heightmapResolution();
    const int r = resolution_;
    vertices_.assign(static_cast<std::size_t>(r) * r * kFloats, 0.0f);
    for (int y = 0; y < r; ++y) {
        for (int x = 0; x < r; ++x)
            WriteVertex(x, y);
    }
    std::vector<GLuint> indices;
    indices.reserve(static_cast<std::size_t>(r - 1) * (r - 1) * 6);
    for (int y = 0; y + 1 < r; ++y) {
        for (int x = 0; x + 1 < r; ++x) {
            const GLuint a = y * r + x, b = a + 1, c = a + r, d = c + 1;
            // Both triangles share the edge b–c: (column + 1, row) to (column, row + 1).
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    indexCount_ = static_cast<GLsizei>(indices.size());
    stats.meshBytes += vertices_.size() * sizeof(float) + indices.size() * sizeof(GLuint);
}

void GlTerrainMesh::Refresh(const GridRect& written, RenderStats& stats) {
    // Normals of the samples next to the rectangle read its heights too.
    const int x0 = std::max(written.x - 1, 0), y0 = std::max(written.y - 1, 0);
    const int x1 = std::min(written.xMax() + 1, resolution_), y1 = std::min(written.yMax() + 1, resolution_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            WriteVertex(x, y);
        const std::size_t first = (static_cast<std::size_t>(y) * resolution_ + x0) * kFloats;
        const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * kFloats * sizeof(float);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(float)),
                        static_cast<GLsizeiptr>(bytes), vertices_.data() + first);
        stats.meshBytes += bytes;
    }
}

void GlTerrainMesh::Prepare(RenderStats& stats) {
    glBindVertexArray(vao_);
    if (changes_->TakeStructure() || data_->heightmapResolution() != resolution_) {
        changes_->TakeHeights();
        Rebuild(stats);
        return;
    }
    const GridRect written = changes_->TakeHeights();
    if (!written.empty())
        Refresh(written, stats);
}
