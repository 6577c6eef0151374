#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The game's angle and vector conventions: degrees, yaw 0 faces +z, yaw +90 faces +x.
namespace MathUtil {

inline constexpr float kEpsilonNormal = 1e-5f;

// Unit vector, or zero when the length is at most 1e-5.
glm::vec3 Normalized(const glm::vec3& v);

// Rotation of roll about z, then pitch about x, then yaw about y (degrees).
glm::quat Euler(float pitchX, float yawY, float rollZ);
inline glm::quat Euler(const glm::vec3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}
// The inverse of Euler, each angle in [0, 360).
glm::vec3 EulerAngles(const glm::quat& q);
// EulerAngles(q).y alone.
float EulerYaw(const glm::quat& q);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Angle in degrees between two rotations, in [0, 180].
float Angle(const glm::quat& a, const glm::quat& b);
// Angle in degrees between two directions, in [0, 180].
float Angle(const glm::vec3& from, const glm::vec3& to);
// Rotation whose forward is `forward` and whose up leans towards `up`.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// `degrees` wrapped into [0, 360).
float Wrap360(float degrees);

}  // namespace MathUtil
