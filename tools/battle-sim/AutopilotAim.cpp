/*
 * Computes steering and gunnery from a pose and a target without keeping any state. Turn and lift
 * come out as remaining angles in degrees, which Drag converts to a bounded finger movement, so a
 * large error is worked off over several frames.
 */
#include "AutopilotAim.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace AutopilotAim {

namespace {

constexpr float kCannonElevation = 30.0f;
constexpr float kMaxPower = 30.0f;

float PitchDegrees(const glm::vec3& direction) {
    // Rounding can push a normalised component just past 1, where asin gives NaN, hence the clamp.
    return glm::degrees(std::asin(std::clamp(glm::normalize(direction).y, -1.0f, 1.0f)));
}

}  // namespace

std::optional<glm::vec3> NearestEnemy(const glm::vec3& at, const std::vector<glm::vec3>& enemies) {
    std::optional<glm::vec3> nearest;
    float best = std::numeric_limits<float>::max();
    for (const glm::vec3& enemy : enemies) {
        const float d = glm::distance(at, enemy);
        // The strict comparison keeps the earlier enemy on a tie; an empty list yields no value.
        if (d < best) {
            best = d;
            nearest = enemy;
        }
    }
    return nearest;
}

bool WantsToDrive(const Pose& me, const glm::vec3& target) {
    return glm::distance(me.position, target) > kDriveDistance;
}

float TurnDegrees(const Pose& me, const glm::vec3& target) {
    glm::vec3 to = target - me.position;
    to.y = 0.0f;
    glm::vec3 forward = me.forward;
    forward.y = 0.0f;
    // A target straight above or below, or a vertical forward, has no heading to normalise, so no
    // turn is asked for.
    if (glm::length(to) <= 1e-3f || glm::length(forward) <= 1e-3f)
        return 0.0f;
    to = glm::normalize(to);
    forward = glm::normalize(forward);
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(forward, to), -1.0f, 1.0f)));
    // acos gives only the size of the angle; the right vector supplies its sign. Facing +z with
    // right +x, a target along +x gives +90.
    const float side = glm::dot(me.right, to) >= 0.0f ? 1.0f : -1.0f;
    return side * angle;
}

float LiftDegrees(int kind, const Pose& me, const glm::vec3& target) {
    const float wanted =
        kind == 0 ? kCannonElevation : PitchDegrees(target + glm::vec3(0, 0.5f, 0) - me.muzzle);
    return wanted - PitchDegrees(me.gunDirection);
}

float LaunchPower(const Pose& me, const glm::vec3& target, float gravity) {
    const glm::vec3 m = me.muzzle;
    const float g = std::abs(gravity);
    const float range = glm::length(glm::vec2(target.x - m.x, target.z - m.z));
    const float theta = glm::radians(PitchDegrees(me.gunDirection));
    const float rise = range * std::tan(theta) - (target.y - m.y);
    float speed = kMaxPower;
    // Solves the drag-free trajectory for speed, where rise is how far the shot must fall below
    // its straight line. With g = 10, range 40, 30 degrees and a level target, rise is 23.1 and
    // speed 21.5, giving 0.72. A nearly flat gun or a target on or above the line has no usable
    // solution and keeps full power.
    if (theta > 0.05f && rise > 0.0f)
        speed = std::sqrt(g * range * range / (2.0f * std::cos(theta) * std::cos(theta) * rise));
    return std::clamp(speed / kMaxPower, 0.0f, 1.0f);
}

float Drag(float degrees) {
    return std::clamp(degrees / kDegreesPerPixel, -kMaxDrag, kMaxDrag);
}

}  // namespace AutopilotAim
