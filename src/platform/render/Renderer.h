#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/ExplosionEffect.h"
#include "platform/render/RenderStats.h"
#include "platform/render/RenderView.h"

// Draws the world in the frame's render step. Implementations: on the GPU in a window,
// or headless (counting what would be drawn).
class Renderer : public EngineSystem {
public:
    // The camera of the frame: taken from the main camera each frame when there is one; kept
    // as set (the fallback view) when there is none. Width and height are the drawable's.
    RenderView view;
    // Draws the recorded debug lines and spheres (and clears them after each frame).
    bool debugView = false;
    // Skips the drawing in the frame step (the app draws a still screen only when it changed).
    bool skipDraw = false;
    ExplosionEffect explosions;

    void Render(World& world) override;
    const RenderStats& stats() const { return stats_; }

protected:
    // Pixels of height the 3D scene is drawn at: they choose the meshes' levels of detail.
    virtual int PictureHeight() const { return view.height; }
    virtual void Draw(World& world, const DrawList& list, RenderStats& stats) = 0;

private:
    void FollowMainCamera();

    RenderStats stats_;
    std::vector<Material> debugMaterials_;
};
