#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderStats.h"
#include "platform/render/RenderView.h"

// Draws the world in the frame's render step. Implementations: on the GPU in a window,
// or headless (counting what would be drawn).
class Renderer : public EngineSystem {
public:
    // The camera of the frame.
    RenderView view;

    void Render(World& world) override;
    const RenderStats& stats() const { return stats_; }

protected:
    virtual void Draw(World& world, const DrawList& list, RenderStats& stats) = 0;

private:
    RenderStats stats_;
};
