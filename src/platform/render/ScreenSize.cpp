/*
 * Measures a placed mesh by its bounding sphere and the projection, giving the pixel size that
 * Pick uses to choose a level of detail.
 */
#include "platform/render/ScreenSize.h"

#include <algorithm>
#include <cmath>
#include <limits>

// With a 90 degree field of view projection[1][1] is 1, so a 720 pixel picture gives 360 pixels
// per unit. Element [2][3] is zero only without a perspective divide.
ScreenSize::ScreenSize(const RenderView& view, int pictureHeight)
    : eye_(view.eye),
      pixelsPerUnit_(std::abs(view.projection[1][1]) * 0.5f * static_cast<float>(pictureHeight)),
      perspective_(view.projection[2][3] != 0.0f) {}

float ScreenSize::Of(const Mesh& mesh, const glm::mat4& model) const {
    const glm::vec3 center(model * glm::vec4(mesh.bounds().center, 1.0f));
    // The largest axis scale keeps an unevenly stretched mesh from being judged too small.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const float diameter = 2.0f * glm::length(mesh.bounds().extents) * scale;
    if (!perspective_)
        return diameter * pixelsPerUnit_;
    const float distance = glm::distance(center, eye_);
    if (distance <= 0.5f * diameter)
        return std::numeric_limits<float>::infinity();  // the eye is inside it
    return diameter * pixelsPerUnit_ / distance;
}
