#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

// The autopilot's decisions as plain functions of what it sees, so the touch-driven autopilot
// and a networked player driven by absolute controls choose alike.
namespace AutopilotAim {

// A drag of one pixel turns the body or the gun this many degrees; a frame's drag is clamped.
constexpr float kDegreesPerPixel = 0.3f;
constexpr float kMaxDrag = 10.0f;
// Beyond this distance from its target the vehicle drives towards it.
constexpr float kDriveDistance = 25.0f;

// The player's own vehicle as the autopilot reads it.
struct Pose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    // Where shots leave the gun, and the direction they leave in.
    glm::vec3 muzzle{0.0f};
    glm::vec3 gunDirection{0.0f, 0.0f, 1.0f};
};

// The nearest of the living enemies, or nothing.
std::optional<glm::vec3> NearestEnemy(const glm::vec3& at, const std::vector<glm::vec3>& enemies);
bool WantsToDrive(const Pose& me, const glm::vec3& target);
// Degrees to turn the body towards the target, positive to the right.
float TurnDegrees(const Pose& me, const glm::vec3& target);
// Degrees to lift the gun: straight shots look at the target, the cannon (kind 0) lobs at 30.
float LiftDegrees(int kind, const Pose& me, const glm::vec3& target);
// The launch speed, as a fraction of the cannon's most, that lands a shot at the gun's present
// elevation on the target.
float LaunchPower(const Pose& me, const glm::vec3& target, float gravity);
// A turn in degrees as the frame's clamped drag in pixels.
float Drag(float degrees);

}  // namespace AutopilotAim
