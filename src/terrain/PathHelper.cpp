/*
 * Turns a short list of control points into a smooth curve, then samples it, measures it or draws
 * it as debug lines. Each public method has PathControlPointGenerator add a phantom point at both
 * ends, then calls Interp with t in equal steps. Interp relies on that padded list, so raw control
 * points must not be passed to it. No state is kept between calls.
 */
#include "terrain/PathHelper.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/debug/DebugDraw.h"

namespace {

constexpr float kClosedLoopSqrDistance = 9.9999994e-11f;
constexpr int kLengthSamplesPerPoint = 20;

}  // namespace

void PathHelper::GetWayPoints(const std::vector<glm::vec3>& points, int amountRadio,
                              std::vector<glm::vec3>& wayPoints) {
    if (points.size() < 2) {
        Log::Write("points is empty!");
        return;
    }
    wayPoints.clear();
    const std::vector<glm::vec3> extended = PathControlPointGenerator(points);
    // The loop starts at 1, so the curve's first point is not emitted. Four points with
    // amountRadio 3 give 9 samples, t = 1/9 to 1. An amountRadio of zero or less leaves the list
    // empty.
    const int count = (static_cast<int>(points.size()) - 1) * amountRadio;
    for (int i = 1; i <= count; ++i) {
        wayPoints.push_back(Interp(extended, static_cast<float>(i) / static_cast<float>(count)));
    }
}

float PathHelper::PathLength(const std::vector<glm::vec3>& path) {
    if (path.size() < 2)
        return 0.0f;
    const std::vector<glm::vec3> extended = PathControlPointGenerator(path);
    const int count = kLengthSamplesPerPoint * static_cast<int>(path.size());
    glm::vec3 prev = Interp(extended, 0.0f);
    float length = 0.0f;
    for (int i = 1; i <= count; ++i) {
        const glm::vec3 cur = Interp(extended, static_cast<float>(i) / static_cast<float>(count));
        length += glm::distance(cur, prev);
        prev = cur;
    }
    return length;
}

void PathHelper::DrawPathHelper(const std::vector<glm::vec3>& path, const glm::vec4& color) {
    if (path.size() < 2)
        return;
    DebugDraw::SetColor(color);
    const std::vector<glm::vec3> extended = PathControlPointGenerator(path);
    const int count = kLengthSamplesPerPoint * static_cast<int>(path.size());
    glm::vec3 prev = Interp(extended, 0.0f);
    for (int i = 1; i <= count; ++i) {
        const glm::vec3 cur = Interp(extended, static_cast<float>(i) / static_cast<float>(count));
        DebugDraw::DrawLine(cur, prev);
        prev = cur;
    }
}

std::vector<glm::vec3> PathHelper::PathControlPointGenerator(const std::vector<glm::vec3>& path) {
    const std::size_t n = path.size();
    std::vector<glm::vec3> p(n + 2);
    for (std::size_t i = 0; i < n; ++i)
        p[i + 1] = path[i];
    // Mirrors the second point through the first, so points at x = 0 and 2 get a phantom at -2.
    // Reading p[2] here requires at least two points.
    p[0] = p[1] + (p[1] - p[2]);
    p[n + 1] = p[n] + (p[n] - p[n - 1]);
    const glm::vec3 gap = p[1] - p[n];
    if (glm::dot(gap, gap) < kClosedLoopSqrDistance) {
        // A closed loop leaves its first point with the tangent it arrives with.
        p[0] = p[n - 1];
        p[n + 1] = p[2];
    }
    return p;
}

glm::vec3 PathHelper::Interp(const std::vector<glm::vec3>& pts, float t) {
    const int m = static_cast<int>(pts.size());
    const int spans = m - 3;
    const float u = t * static_cast<float>(spans);
    int k = static_cast<int>(std::floor(u));
    // At t = 1 the floor lands one span too far. With 4 control points, m = 6 and u = 3, so k
    // drops to 2 and w becomes 1, which yields pts[4], the last control point.
    if (k > m - 4)
        k = m - 4;
    const float w = u - static_cast<float>(k);
    const glm::vec3& a = pts[static_cast<std::size_t>(k)];
    const glm::vec3& b = pts[static_cast<std::size_t>(k + 1)];
    const glm::vec3& c = pts[static_cast<std::size_t>(k + 2)];
    const glm::vec3& d = pts[static_cast<std::size_t>(k + 3)];
    return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (w * w * w) +
                   (2.0f * a - 5.0f * b + 4.0f * c - d) * (w * w) + (c - a) * w + 2.0f * b);
}
