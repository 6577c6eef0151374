#pragma once

#include <string>

#include <glm/glm.hpp>

// One texture of the terrain's ground, tiled over the surface; the renderer draws it.
struct TerrainLayer {
    std::string name;
    // The texture (or map) it shows, as the content registered it.
    int textureId = 0;
    // World units covered by one repeat of the texture.
    glm::vec2 tileSize{15.0f, 15.0f};
    glm::vec2 tileOffset{0.0f, 0.0f};
};
