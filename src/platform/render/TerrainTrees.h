#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/RenderView.h"

class World;

// The trees planted on the world's terrains, as instanced batches: each instance uses the
// meshes and materials of its prototype's template (placed, turned and scaled by the
// instance), or a built-in trunk and crown when the template has no mesh. `pictureHeight` chooses
// each mesh's level of detail as in DrawList::Build.
class TerrainTrees {
public:
    static void AddTo(World& world, const RenderView& view, DrawList& list, int pictureHeight = 0);
};
