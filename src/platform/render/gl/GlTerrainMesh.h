#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/render/RenderStats.h"
#include "platform/terrain/GridRect.h"
#include "platform/terrain/TerrainChanges.h"
#include "platform/terrain/TerrainData.h"

// The GPU mesh of one terrain: a vertex per height sample, each quad split along its diagonal
// from (column + 1, row) to (column, row + 1) as the collider splits it. After an edit only the
// written rectangle (and the ring of normals around it) is recomputed and sent, row by row.
// Vertex layout and attribute locations match GlMeshCache.
class GlTerrainMesh {
public:
    explicit GlTerrainMesh(std::shared_ptr<TerrainData> data);
    ~GlTerrainMesh();
    GlTerrainMesh(const GlTerrainMesh&) = delete;
    GlTerrainMesh& operator=(const GlTerrainMesh&) = delete;

    // Brings the GPU copy up to date with the data; binds the vertex array.
    void Prepare(RenderStats& stats);
    GLsizei indexCount() const { return indexCount_; }
    const TerrainData& data() const { return *data_; }
    long lastFrame = 0;

private:
    void Rebuild(RenderStats& stats);
    void Refresh(const GridRect& written, RenderStats& stats);
    void WriteVertex(int column, int row);

    std::shared_ptr<TerrainData> data_;
    std::shared_ptr<TerrainChanges> changes_;
    std::vector<float> vertices_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ebo_ = 0;
    GLsizei indexCount_ = 0;
    int resolution_ = 0;
};
