#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

// The sun: a directional light shining along its object's forward axis.
class Light : public Cloneable<Light> {
public:
    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    // Light that reaches surfaces turned away from the sun.
    glm::vec4 ambient{0.42f, 0.45f, 0.52f, 1.0f};
};
