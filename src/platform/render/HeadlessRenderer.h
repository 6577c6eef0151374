#pragma once

#include "platform/render/Renderer.h"

// Draws nothing; counts the calls and triangles a GPU renderer would issue for the same list.
class HeadlessRenderer : public Renderer {
protected:
    void Draw(World& world, const DrawList& list, RenderStats& stats) override;
};
