#include "platform/render/TerrainCover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/terrain/TerrainData.h"

namespace TerrainCover {

namespace {

// Whether the view looks level or down and every ray of it keeps a horizontal heading on the
// forward side: then the rays of one screen column, lower on the screen, meet the tile's boundary
// lower, and every border point below the eye that a column meets lies in front of the eye.
bool RaysHoldTheirHeading(const glm::mat4& inverse, const glm::vec3& eye) {
    const glm::vec4 centre = inverse * glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    const glm::vec3 forward = glm::vec3(centre) / centre.w - eye;
    const glm::vec2 heading(forward.x, forward.z);
    if (forward.y > 0.0f || glm::length(heading) < 1e-4f)
        return false;
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        const glm::vec4 far = inverse * glm::vec4(corner, 1.0f, 1.0f);
        const glm::vec3 ray = glm::vec3(far) / far.w - eye;
        if (glm::dot(glm::vec2(ray.x, ray.z), heading) <= 0.0f)
            return false;
    }
    return true;
}

}  // namespace

std::vector<int> CoveredRows(const TerrainData& data, const glm::vec3& origin, const glm::mat4& view,
                             const glm::mat4& projection, const glm::vec3& eye, int width, int height,
                             int strips) {
    std::vector<int> rows(static_cast<std::size_t>(std::max(strips, 0)), 0);
    const int last = data.heightmapResolution() - 1;
    const glm::vec2 size(data.size().x, data.size().z);
    const glm::vec3 local = eye - origin;
    if (strips <= 0 || last < 1 || width <= 0 || height <= 0 || local.x <= 0.0f || local.z <= 0.0f ||
        local.x >= size.x || local.z >= size.y)
        return rows;
    if (local.y <= data.GetInterpolatedHeight(local.x / size.x, local.z / size.y))
        return rows;
    // The view's right axis level: each screen column is an upright plane through the eye.
    if (std::abs(view[1][0]) > 1e-3f * glm::length(glm::vec3(view[0][0], view[1][0], view[2][0])))
        return rows;
    const glm::mat4 viewProjection = projection * view;
    if (!RaysHoldTheirHeading(glm::inverse(viewProjection), eye))
        return rows;

    // Lines of the ground's grid: the border and every few rows and columns. A view ray in a
    // screen column that passes below a point of the ground in that column's upright plane has met
    // the ground before it, so each column is covered up to the highest such point on screen. Each
    // segment lies flat at the lowest sample near either end: the rendered surface, at either level
    // of detail (the coarse one spans two cells), is no lower along it.
    auto low = [&](int column, int row) {
        float lowest = std::numeric_limits<float>::max();
        for (int r = std::max(row - 2, 0); r <= std::min(row + 2, last); ++r)
            for (int c = std::max(column - 2, 0); c <= std::min(column + 2, last); ++c)
                lowest = std::min(lowest, data.GetHeight(c, r));
        return lowest;
    };
    auto point = [&](int column, int row, float height) {
        return origin + glm::vec3(size.x * static_cast<float>(column) / static_cast<float>(last), height,
                                  size.y * static_cast<float>(row) / static_cast<float>(last));
    };
    const glm::vec4 centre = glm::inverse(viewProjection) * glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    const glm::vec2 heading(centre.x / centre.w - eye.x, centre.z / centre.w - eye.z);
    std::vector<float> envelope(static_cast<std::size_t>(width), -std::numeric_limits<float>::max());
    auto add = [&](int c0, int r0, int c1, int r1) {
        const float h = std::min(low(c0, r0), low(c1, r1));
        const glm::vec3 a = point(c0, r0, h), b = point(c1, r1, h);
        // Points behind the eye, or off to its back half (no screen ray goes their way), tell nothing.
        const glm::vec4 ca = viewProjection * glm::vec4(a, 1.0f), cb = viewProjection * glm::vec4(b, 1.0f);
        if (ca.w <= 1e-4f || cb.w <= 1e-4f ||
            glm::dot(glm::vec2(a.x - eye.x, a.z - eye.z), heading) <= 0.0f ||
            glm::dot(glm::vec2(b.x - eye.x, b.z - eye.z), heading) <= 0.0f)
            return;
        const glm::vec2 pa = (glm::vec2(ca) / ca.w * 0.5f + 0.5f) * glm::vec2(width, height);
        const glm::vec2 pb = (glm::vec2(cb) / cb.w * 0.5f + 0.5f) * glm::vec2(width, height);
        const float x0 = std::min(pa.x, pb.x), x1 = std::max(pa.x, pb.x);
        const int first = std::max(0, static_cast<int>(std::ceil(x0 - 0.5f)));
        const int end = std::min(width - 1, static_cast<int>(std::floor(x1 - 0.5f)));
        for (int x = first; x <= end; ++x) {
            // The segment's height on screen in the plane through this column's pixel centres.
            const float at = static_cast<float>(x) + 0.5f;
            const float y =
                x1 > x0 ? pa.y + (pb.y - pa.y) * (at - pa.x) / (pb.x - pa.x) : std::min(pa.y, pb.y);
            auto& e = envelope[static_cast<std::size_t>(x)];
            e = std::max(e, y);
        }
    };
    constexpr int kLineStep = 4;
    for (int line = 0; line <= last; line += std::min(kLineStep, std::max(last - line, 1))) {
        for (int i = 0; i < last; ++i) {
            add(i, line, i + 1, line);
            add(line, i, line, i + 1);
        }
    }
    // A pixel row counts when its centre is below the strip's lowest column cover.
    for (int s = 0; s < strips; ++s) {
        float lowest = std::numeric_limits<float>::max();
        for (int x = width * s / strips; x < width * (s + 1) / strips; ++x)
            lowest = std::min(lowest, envelope[static_cast<std::size_t>(x)]);
        const float row = std::floor(lowest) - 1.0f;  // not a number: nothing claimed
        rows[static_cast<std::size_t>(s)] =
            row > 0.0f ? static_cast<int>(std::min(row, static_cast<float>(height))) : 0;
    }
    return rows;
}

}  // namespace TerrainCover
