/*
 * Keeps one terrain's vertices and triangles in GL buffers and resends only what changed. The
 * constructor subscribes to the data's changes, Prepare turns them into vertex uploads, and
 * PrepareTriangles refills the index buffer when the level of detail picks other triangles.
 * Prepare must run first, since it binds the vertex array and updates the mesh resolution that
 * PrepareTriangles uses.
 */
#include "platform/render/gl/GlTerrainMesh.h"

#include <cstddef>

// The members initialise in declared order: `data` is empty once moved, so the later two read
// `data_`.
GlTerrainMesh::GlTerrainMesh(std::shared_ptr<TerrainData> data)
    : data_(std::move(data)), changes_(data_->Subscribe()), mesh_(data_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, so PrepareTriangles needs no bind of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    using Vertex = TerrainMeshData::Vertex;
    const int sizes[4] = {3, 3, 2, 4};
    const std::size_t offsets[4] = {offsetof(Vertex, position), offsetof(Vertex, normal),
                                    offsetof(Vertex, uv), offsetof(Vertex, colour)};
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsets[a]));
    }
    // Sends the first Prepare down the full path, because UploadRows can only write into storage
    // that Upload has already allocated.
    changes_->structure = true;
}

GlTerrainMesh::~GlTerrainMesh() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
}

void GlTerrainMesh::Upload(RenderStats& stats) {
    const auto& vertices = mesh_.vertices();
    const std::size_t vertexBytes = vertices.size() * sizeof(TerrainMeshData::Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices.data(), GL_DYNAMIC_DRAW);
    stats.meshBytes += vertexBytes;
}

void GlTerrainMesh::PrepareTriangles(const TerrainLod::View& view, RenderStats& stats) {
    // Without a new choice, the indices and count already held stay in use.
    if (!lod_.Update(mesh_.resolution(), data_->heightmapScale(), view))
        return;
    const auto& indices = lod_.indices();
    const std::size_t bytes = indices.size() * sizeof(std::uint32_t);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), indices.data(), GL_DYNAMIC_DRAW);
    indexCount_ = static_cast<GLsizei>(indices.size());
    stats.meshBytes += bytes;
}

void GlTerrainMesh::UploadRows(const GridRect& rows, RenderStats& stats) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = static_cast<std::size_t>(rows.width) * sizeof(TerrainMeshData::Vertex);
    // One call per row, as a rectangle narrower than the grid is not contiguous in the buffer: 3
    // samples by 4 rows takes four calls of 3 vertices.
    for (int y = rows.y; y < rows.yMax(); ++y) {
        const std::size_t first = mesh_.VertexIndex(rows.x, y);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(TerrainMeshData::Vertex)),
                        static_cast<GLsizeiptr>(bytes), mesh_.vertices().data() + first);
        stats.meshBytes += bytes;
    }
}

void GlTerrainMesh::Prepare(RenderStats& stats) {
    glBindVertexArray(vao_);
    if (changes_->TakeStructure() || data_->heightmapResolution() != mesh_.resolution()) {
        // Pending height edits are dropped here because the whole mesh is rebuilt and sent anyway.
        changes_->TakeHeights();
        mesh_.Rebuild();
        Upload(stats);
        return;
    }
    const GridRect rewritten = mesh_.Refresh(changes_->TakeHeights());
    if (!rewritten.empty())
        UploadRows(rewritten, stats);
}
