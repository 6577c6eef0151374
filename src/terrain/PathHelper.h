#pragma once

#include <vector>

#include <glm/glm.hpp>

// A smooth curve through every control point (uniform Catmull-Rom, tension 0.5), with one
// parameter t in [0, 1] for the whole curve and an equal share of t for each span.
class PathHelper {
public:
    // Refills `wayPoints` with (n - 1) * amountRadio samples at t = 1/N ... 1. With fewer than
    // two points it logs and leaves the list as it was.
    static void GetWayPoints(const std::vector<glm::vec3>& points, int amountRadio,
                             std::vector<glm::vec3>& wayPoints);
    // Length of the polyline of 20 samples per control point; 0 for fewer than two points.
    static float PathLength(const std::vector<glm::vec3>& path);
    // Draws the same polyline as debug lines in `color`; nothing for fewer than two points.
    static void DrawPathHelper(const std::vector<glm::vec3>& path, const glm::vec4& color);

private:
    friend struct PathHelperAccess;

    // The control points with a phantom point before the first and after the last.
    static std::vector<glm::vec3> PathControlPointGenerator(const std::vector<glm::vec3>& path);
    static glm::vec3 Interp(const std::vector<glm::vec3>& pts, float t);
};
