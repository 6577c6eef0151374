#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Texture2D.h"

// How a surface looks: a colour multiplied with an optional texture, lit by the sun unless `unlit`.
// Shared between renderers (templates and their copies point at the same material).
struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture2D> mainTexture;
    glm::vec2 mainTextureScale{1.0f};
    glm::vec2 mainTextureOffset{0.0f};
    bool unlit = false;
    // Drawn after the opaque meshes, blended by alpha, without writing depth.
    bool transparent = false;
    // Land beyond the active terrain's edges: drawn after the terrains, and only above the screen
    // rows the terrain certainly covers, so the pixels the ground hides are not even rasterised.
    bool beyondTerrain = false;
    // Each instance's matrix carries a colour in its bottom row (red, green, blue, alpha), which
    // multiplies the material's: one batch draws particles of every colour and fade.
    bool instanceTint = false;
};
