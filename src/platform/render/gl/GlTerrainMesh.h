#pragma once

#include "platform/render/gl/GlApi.h"

#include <memory>

#include "platform/render/RenderStats.h"
#include "platform/render/TerrainLod.h"
#include "platform/render/TerrainMeshData.h"
#include "platform/terrain/TerrainChanges.h"
#include "platform/terrain/TerrainData.h"

// The GPU copy of one terrain's mesh (TerrainMeshData). After an edit only the rows of the
// samples the mesh rewrote are sent. Vertex layout and attribute locations match GlMeshCache.
class GlTerrainMesh {
public:
    explicit GlTerrainMesh(std::shared_ptr<TerrainData> data);
    ~GlTerrainMesh();
    GlTerrainMesh(const GlTerrainMesh&) = delete;
    GlTerrainMesh& operator=(const GlTerrainMesh&) = delete;

    // Brings the GPU copy up to date with the data; binds the vertex array.
    void Prepare(RenderStats& stats);
    // Picks the triangles for `view` (TerrainLod), sending them only when the choice changed.
    void PrepareTriangles(const TerrainLod::View& view, RenderStats& stats);
    GLsizei indexCount() const { return indexCount_; }
    const TerrainData& data() const { return *data_; }
    long lastFrame = 0;

private:
    void Upload(RenderStats& stats);
    void UploadRows(const GridRect& rows, RenderStats& stats);

    std::shared_ptr<TerrainData> data_;
    std::shared_ptr<TerrainChanges> changes_;
    TerrainMeshData mesh_;
    TerrainLod lod_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ebo_ = 0;
    GLsizei indexCount_ = 0;
};
