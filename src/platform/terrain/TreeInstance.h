#pragma once

#include <cstdint>

#include <glm/glm.hpp>

// One planted tree. The position is normalised over the tile (x, z in [0, 1]); its y is
// ignored: the tree stands on the surface at (x, z).
struct TreeInstance {
    glm::vec3 position{0.0f};
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    // Radians about the up axis.
    float rotation = 0.0f;
    glm::u8vec4 color{255, 255, 255, 255};
    glm::u8vec4 lightmapColor{255, 255, 255, 255};
    int prototypeIndex = 0;
};
