/*
 * Builds a perspective view, with +Y as up, from an eye, a target and a drawable size.
 */
#include "platform/render/RenderView.h"

#include <glm/gtc/matrix_transform.hpp>

RenderView RenderView::LookAt(const glm::vec3& eye, const glm::vec3& target, float fovDegrees, int width,
                              int height, float nearPlane, float farPlane) {
    RenderView v;
    v.eye = eye;
    v.width = width;
    v.height = height;
    v.view = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
    // A drawable without height gets a square aspect instead of a division by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    v.projection = glm::perspective(glm::radians(fovDegrees), aspect, nearPlane, farPlane);
    return v;
}
