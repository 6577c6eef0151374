#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextureCache.h"

// Draws the world with OpenGL into the current context: sky, opaque meshes (instanced per mesh
// and material), layers added by other facilities (terrain, interface), then transparent meshes.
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

    glm::vec4 fogColor{0.78f, 0.87f, 0.96f, 1.0f};
    float fogDensity = 0.0025f;

protected:
    void Draw(World& world, const DrawList& list, RenderStats& stats) override;

private:
    void DrawSky(const DrawList& list);
    void DrawBatches(const std::vector<DrawBatch>& batches, RenderStats& stats);
    void UploadInstances(const DrawList& list, RenderStats& stats);

    GlProgram meshProgram_;
    GlProgram skyProgram_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GLuint instanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    std::vector<glm::mat4> instanceData_;
    std::size_t instanceCursor_ = 0;
    std::vector<Pass> worldPasses_;
    std::vector<Pass> overlayPasses_;
    long frame_ = 0;
};
