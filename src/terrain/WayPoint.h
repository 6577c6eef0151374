#pragma once

#include <glm/glm.hpp>

// One control point of a river path, in world space.
struct WayPoint {
    glm::vec3 pos{0.0f};
};
