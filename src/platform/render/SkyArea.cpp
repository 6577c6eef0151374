#include "platform/render/SkyArea.h"

#include <algorithm>
#include <cmath>

namespace SkyArea {

std::vector<glm::vec2> AboveHorizon(const glm::mat4& viewProjection, const glm::vec3& eye, int width,
                                    int height, float marginPixels) {
    // A screen point's ray points up when its far-plane point lies above the eye. That point is
    // inverse × (x, y, 1, 1); its height over the eye's, times its (positive) w, is linear in x, y.
    const glm::mat4 inverse = glm::inverse(viewProjection);
    const glm::vec4 lift = glm::vec4(inverse[0][1], inverse[1][1], inverse[2][1], inverse[3][1]) -
                           eye.y * glm::vec4(inverse[0][3], inverse[1][3], inverse[2][3], inverse[3][3]);
    const float a = lift.x, b = lift.y, c = lift.z + lift.w;
    // The margin as a value of that function: its change over `marginPixels` pixels.
    const float perPixel = std::hypot(a * 2.0f / static_cast<float>(std::max(width, 1)),
                                      b * 2.0f / static_cast<float>(std::max(height, 1)));
    auto side = [&](glm::vec2 p) { return a * p.x + b * p.y + c + marginPixels * perPixel; };

    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<glm::vec2> polygon;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = corners[i], q = corners[(i + 1) % 4];
        const float sp = side(p), sq = side(q);
        if (sp >= 0.0f)
            polygon.push_back(p);
        if ((sp >= 0.0f) != (sq >= 0.0f))
            polygon.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    return polygon;
}

bool SunClearOfHorizon(const glm::vec3& lightDirection) {
    // The sky adds 0.9 cos⁴⁰⁰ + 0.15 cos¹² of the angle to the sun; below the horizon that angle is
    // at least the sun's height (any angle when the sun is down).
    const glm::vec3 toSun = -glm::normalize(lightDirection);
    if (toSun.y <= 0.0f)
        return false;
    const float cosine = std::sqrt(std::max(0.0f, 1.0f - toSun.y * toSun.y));
    return 0.9f * std::pow(cosine, 400.0f) + 0.15f * std::pow(cosine, 12.0f) < 0.5f / 255.0f;
}

}  // namespace SkyArea
