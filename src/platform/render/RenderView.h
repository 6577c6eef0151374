#pragma once

#include <glm/glm.hpp>

// Where the frame is seen from: the camera's matrices and the drawable size in pixels.
struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    int width = 1280;
    int height = 720;
    glm::vec4 skyZenith{0.28f, 0.50f, 0.86f, 1.0f};
    glm::vec4 skyHorizon{0.78f, 0.87f, 0.96f, 1.0f};

    // A perspective camera at `eye` looking at `target` (vertical field of view in degrees).
    static RenderView LookAt(const glm::vec3& eye, const glm::vec3& target, float fovDegrees, int width,
                             int height, float nearPlane = 0.3f, float farPlane = 1000.0f);
};
