#include "vehicles/ShotPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/Physics.h"

namespace {

// The ground's height under `p` (whether `p` lies above or below it), looked for straight down
// from high above: slanted rays from just over a box's face can slip past it.
float GroundUnder(const glm::vec3& p, unsigned groundMask) {
    constexpr float kAbove = 100.0f;
    RaycastHit hit;
    if (Physics::Raycast(p + glm::vec3(0.0f, kAbove, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), hit, 2.0f * kAbove,
                         groundMask))
        return hit.point.y;
    return -std::numeric_limits<float>::infinity();
}

}  // namespace

ShotPath ShotPath::Straight(const glm::vec3& from, const glm::vec3& to, unsigned groundMask) {
    ShotPath path;
    path.Start(from, groundMask);
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(from, to) / kStraightStep)));
    for (int i = 1; i <= steps && path.Extend(glm::mix(from, to, static_cast<float>(i) / steps), groundMask);
         ++i) {
    }
    return path;
}

ShotPath ShotPath::Lob(const glm::vec3& from, const glm::vec3& velocity, float g, unsigned groundMask) {
    ShotPath path;
    path.Start(from, groundMask);
    const int steps = static_cast<int>(kLongestLob / kLobStep);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) * kLobStep;
        if (!path.Extend(from + velocity * t + glm::vec3(0.0f, -0.5f * g * t * t, 0.0f), groundMask))
            break;
    }
    return path;
}

void ShotPath::Start(const glm::vec3& from, unsigned groundMask) {
    points.push_back(from);
    clearance = from.y - GroundUnder(from, groundMask);
    // A muzzle dipped into a slope: the shot meets the ground where it leaves.
    landed = clearance < 0.0f;
}

bool ShotPath::Extend(const glm::vec3& to, unsigned groundMask) {
    if (landed)
        return false;
    const float next = to.y - GroundUnder(to, groundMask);
    if (next >= 0.0f) {
        points.push_back(to);
        clearance = next;
        return true;
    }
    // Where the line between the two samples meets the ground, taken as straight between them
    // (at the sample itself when the last one had no ground under it).
    const float f = std::isfinite(clearance) ? clearance / (clearance - next) : 1.0f;
    points.push_back(glm::mix(points.back(), to, f));
    landed = true;
    return false;
}

float ShotPath::DistanceTo(const glm::vec3& p) const {
    float nearest = glm::distance(points.front(), p);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 a = points[i - 1];
        const glm::vec3 ab = points[i] - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        nearest = std::min(nearest, glm::distance(a + ab * t, p));
    }
    return nearest;
}
