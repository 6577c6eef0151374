#pragma once

#include <glm/glm.hpp>

// What a pointer notification tells its receiver. Positions in screen pixels, origin bottom-left.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
};
