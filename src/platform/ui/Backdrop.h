#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Graphic.h"

// A landscape drawn from geometry over its whole rectangle: a sky that fades from its top
// colour to its horizon colour, and rows of rolling hills, farthest first. Being shapes rather
// than a picture it is sharp at any size and keeps its proportions in any rectangle.
class Backdrop : public Cloneable<Backdrop, Graphic> {
public:
    struct Hills {
        glm::vec4 color{0.3f, 0.5f, 0.25f, 1.0f};
        // Heights and the wave's length are fractions of the rectangle's height and width.
        float base = 0.3f;
        float amplitude = 0.06f;
        float waves = 1.2f;  // whole waves across the rectangle
        float phase = 0.0f;
        // A second, shorter ripple on top.
        float ripple = 0.02f;
    };

    glm::vec4 skyTop{0.16f, 0.3f, 0.52f, 1.0f};
    glm::vec4 skyHorizon{0.55f, 0.72f, 0.62f, 1.0f};
    std::vector<Hills> hills;

    // The height of a row of hills at `x` (0 … 1 across), as a fraction of the rectangle's height.
    static float HeightAt(const Hills& h, float x);
};
