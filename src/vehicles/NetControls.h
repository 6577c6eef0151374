#pragma once

#include <glm/glm.hpp>

// One frame of a vehicle's touch controls as absolute values, for a vehicle driven from
// elsewhere: the joystick (each axis in [-1, 1]), the body's turn and the gun's lift as fractions
// of the fastest drag the aiming finger can make ([-1, 1]), the cannon's power as a fraction of
// its most power ([0, 1]) and whether fire is held. Values out of range are clamped where they
// are used.
struct NetControls {
    glm::vec2 stick{0.0f};
    float turn = 0.0f;
    float lift = 0.0f;
    float power = 0.0f;
    bool fire = false;
};
