#pragma once

#include "platform/render/gl/GlApi.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/GlDebugLines.h"
#include "platform/render/gl/GlFragmentCounter.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlSceneTarget.h"
#include "platform/render/gl/GlTerrainMesh.h"
#include "platform/render/gl/GlTextureCache.h"

// Draws the world with OpenGL into the current context: opaque meshes (instanced per mesh and
// material), terrains, the opaque meshes meant to come after them, the sky, layers added by other
// facilities (world canvases), transparent meshes, then the overlays (the interface).
class GlRenderer : public Renderer {
public:
    // Something more to draw in the frame, called with the frame's view and counters.
    using Pass = std::function<void(const RenderView&, RenderStats&)>;

    GlRenderer() = default;
    ~GlRenderer() override;

    // Needs a current GL context. False with the reason in `error`.
    bool Init(std::string* error);
    // Drawn after the opaque meshes, in the order added (terrain, world-space effects).
    void AddWorldPass(Pass pass) { worldPasses_.push_back(std::move(pass)); }
    // Drawn last, over everything (the interface).
    void AddOverlayPass(Pass pass) { overlayPasses_.push_back(std::move(pass)); }

    // The pixels of the frame drawn so far (call before the swap), bottom row first.
    Texture2D ReadPixels() const;

    // The texture of a terrain layer (the content knows its ids); null draws `terrainColor`.
    std::function<std::shared_ptr<Texture2D>(const TerrainLayer&)> terrainTexture;
    glm::vec4 terrainColor{0.42f, 0.62f, 0.3f, 1.0f};

    glm::vec4 fogColor{0.78f, 0.87f, 0.96f, 1.0f};
    float fogDensity = 0.0025f;
    // Terrain nearer than this to the eye keeps every sample; farther it uses every second one.
    float terrainFineDistance = 60.0f;
    // Share of the window's width and height the 3D scene is drawn at (0.5 to 1); the overlay
    // passes (the interface) always draw at the window's full size.
    float renderScale = 1.0f;
    // Counts the fragments the next frames shade, overlays included, into their stats (where the
    // context can; waits for the GPU at the end of each frame counted).
    bool countFragments = false;
    // Pixels the last frame's 3D scene was drawn at.
    glm::ivec2 sceneSize() const { return sceneSize_; }

protected:
    int PictureHeight() const override { return SceneSize().y; }
    void Draw(World& world, const DrawList& list, RenderStats& stats) override;

private:
    // The window's pixels at the render scale.
    glm::ivec2 SceneSize() const;
    void DrawSky(const DrawList& list);
    // Land beyond the terrain, above the rows the terrain covers.
    void DrawBeyondTerrain(const std::vector<DrawBatch>& batches, RenderStats& stats);
    // Closed solids among the batches lose their far sides when `cullSolids`.
    void DrawBatches(const std::vector<DrawBatch>& batches, bool cullSolids, RenderStats& stats);
    void UploadInstances(const DrawList& list, RenderStats& stats);
    void DrawTerrains(World& world, RenderStats& stats);

    GlProgram meshProgram_;
    GlProgram skyProgram_;
    GlDebugLines debugLines_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GLuint instanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    std::vector<glm::mat4> instanceData_;
    std::size_t instanceCursor_ = 0;
    std::map<const TerrainData*, std::unique_ptr<GlTerrainMesh>> terrains_;
    std::vector<Pass> worldPasses_;
    std::vector<Pass> overlayPasses_;
    GlSceneTarget sceneTarget_;
    GlFragmentCounter fragmentCounter_;
    glm::ivec2 sceneSize_{0};
    long frame_ = 0;
};
