#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderView.h"

class World;

// Every mesh of one mesh and material seen this frame, drawn as one instanced call.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::vector<glm::mat4> models;
};

// What a frame draws, gathered from the world: visible meshes grouped by mesh and material,
// and the sun. Built without a GPU, so headless renderers and tests see the same list.
struct DrawList {
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> beyondTerrain;  // opaque, drawn after the terrains
    std::vector<DrawBatch> transparent;
    glm::vec3 lightDirection{-0.3f, -0.8f, 0.5f};  // towards which the light travels
    glm::vec4 lightColor{1.0f};
    glm::vec4 ambient{0.4f, 0.42f, 0.5f, 1.0f};
    int culled = 0;

    // `pictureHeight`: the pixels the scene is drawn at, which choose each mesh's level of detail
    // (the view's height when 0).
    static DrawList Build(World& world, const RenderView& view, int pictureHeight = 0);
};
