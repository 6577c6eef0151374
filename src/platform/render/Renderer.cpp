#include "platform/render/Renderer.h"

void Renderer::Render(World& world) {
    const DrawList list = DrawList::Build(world, view);
    stats_ = {};
    stats_.culled = list.culled;
    Draw(world, list, stats_);
}
