#include "platform/render/TerrainCover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/terrain/TerrainData.h"

namespace TerrainCover {

namespace {

// A point's clip coordinates and whether it lies in front of the eye.
struct Clip {
    glm::vec4 c;
    bool front() const { return c.w > 1e-4f; }
};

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

    // The border as a closed line of segments, each end lowered to the lowest sample near it: the
    // coarse level of detail draws the border through every second sample.
    std::vector<glm::vec3> border;
    auto at = [&](int column, int row) {
        float lowest = std::numeric_limits<float>::max();
        for (int d = -2; d <= 2; ++d) {
            const int c = std::clamp(column + (row == 0 || row == last ? d : 0), 0, last);
            const int r = std::clamp(row + (column == 0 || column == last ? d : 0), 0, last);
            lowest = std::min(lowest, data.GetHeight(c, r));
        }
        return origin + glm::vec3(size.x * static_cast<float>(column) / static_cast<float>(last), lowest,
                                  size.y * static_cast<float>(row) / static_cast<float>(last));
    };
    for (int i = 0; i < last; ++i)
        border.push_back(at(i, 0));
    for (int i = 0; i < last; ++i)
        border.push_back(at(last, i));
    for (int i = last; i > 0; --i)
        border.push_back(at(i, last));
    for (int i = last; i > 0; --i)
        border.push_back(at(0, i));

    // Every strip's lowest border point on screen, over the segments that cross it.
    std::vector<float> lowest(rows.size(), std::numeric_limits<float>::max());
    const float stripWidth = static_cast<float>(width) / static_cast<float>(strips);
    for (std::size_t i = 0; i < border.size(); ++i) {
        Clip a{viewProjection * glm::vec4(border[i], 1.0f)};
        Clip b{viewProjection * glm::vec4(border[(i + 1) % border.size()], 1.0f)};
        if (!a.front() && !b.front())
            continue;
        // A segment through the eye's plane: the columns it reaches may meet the border behind the
        // eye, below the screen, and so have no covered row.
        const bool clipped = !a.front() || !b.front();
        if (clipped) {
            const float t = (1e-4f - a.c.w) / (b.c.w - a.c.w);
            (a.front() ? b : a).c = a.c + (b.c - a.c) * t;
        }
        const glm::vec2 pa = (glm::vec2(a.c) / a.c.w * 0.5f + 0.5f) * glm::vec2(width, height);
        const glm::vec2 pb = (glm::vec2(b.c) / b.c.w * 0.5f + 0.5f) * glm::vec2(width, height);
        const float x0 = std::min(pa.x, pb.x), x1 = std::max(pa.x, pb.x);
        const int first = std::max(0, static_cast<int>(std::floor(x0 / stripWidth)));
        const int end = std::min(strips - 1, static_cast<int>(std::floor(x1 / stripWidth)));
        for (int s = first; s <= end; ++s) {
            // The segment's lowest point over this strip's columns: one of its ends within them.
            auto yAt = [&](float x) {
                return pb.x == pa.x ? std::min(pa.y, pb.y)
                                    : pa.y + (pb.y - pa.y) * (x - pa.x) / (pb.x - pa.x);
            };
            const float lo = std::max(x0, stripWidth * static_cast<float>(s));
            const float hi = std::min(x1, stripWidth * static_cast<float>(s + 1));
            auto& l = lowest[static_cast<std::size_t>(s)];
            l = clipped ? -std::numeric_limits<float>::max() : std::min({l, yAt(lo), yAt(hi)});
        }
    }
    for (std::size_t s = 0; s < rows.size(); ++s) {
        // A strip no segment crossed is left whole; a pixel row counts when its bottom edge is below.
        if (lowest[s] == std::numeric_limits<float>::max())
            continue;
        const float row = std::floor(lowest[s]) - 1.0f;  // not a number: nothing claimed
        rows[s] = row > 0.0f ? static_cast<int>(std::min(row, static_cast<float>(height))) : 0;
    }
    return rows;
}

}  // namespace TerrainCover
