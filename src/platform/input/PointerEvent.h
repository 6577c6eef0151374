#pragma once

#include <glm/glm.hpp>

// A raw pointer report as the window, a test or an autopilot delivers it.
// Positions are screen pixels, origin bottom-left, y up (see InputSystem::WindowToScreen).
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    int fingerId = 0;
    glm::vec2 position{0.0f};
};
