/*
 * Converts between Euler angles in degrees, quaternions and direction vectors. Building goes
 * through AngleAxis; reading back turns the quaternion into a matrix and takes the angles from its
 * entries, with SinPitch and YawRadians shared by both readers so that they agree on yaw. A zero
 * axis or direction yields the identity or a zero angle.
 */
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace MathUtil {

glm::vec3 Normalized(const glm::vec3& v) {
    float len = glm::length(v);
    return len > kEpsilonNormal ? v / len : glm::vec3(0.0f);
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    glm::vec3 n = Normalized(axis);
    if (n == glm::vec3(0.0f))
        return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), n);
}

glm::quat Euler(float pitchX, float yawY, float rollZ) {
    return AngleAxis(yawY, {0, 1, 0}) * AngleAxis(pitchX, {1, 0, 0}) * AngleAxis(rollZ, {0, 0, 1});
}

float Wrap360(float degrees) {
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f)
        w += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 after the addition, which would break
    // the half-open range.
    if (w >= 360.0f)
        w -= 360.0f;
    return w;
}

namespace {
// For R = Ry * Rx * Rz: m[2][1] = -sin(pitch) (glm is column-major: m[column][row]).
float SinPitch(const glm::mat3& m) {
    return std::clamp(-m[2][1], -1.0f, 1.0f);
}

float YawRadians(const glm::mat3& m, float sinPitch) {
    // Looking straight up or down: the roll is folded into the yaw.
    return std::abs(sinPitch) < 0.9999f ? std::atan2(m[2][0], m[2][2]) : std::atan2(-m[0][2], m[0][0]);
}
}  // namespace

glm::vec3 EulerAngles(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sinPitch = SinPitch(m);
    float pitch = std::asin(sinPitch);
    float yaw = YawRadians(m, sinPitch);
    // The threshold must match the one in YawRadians, which folds the roll into the yaw beyond it:
    // pitch 90, yaw 30, roll 10 reads back as 90, 20, 0, the same rotation.
    float roll = std::abs(sinPitch) < 0.9999f ? std::atan2(m[0][1], m[1][1]) : 0.0f;
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

float EulerYaw(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    return Wrap360(glm::degrees(YawRadians(m, SinPitch(m))));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; rounding above 1
    // would make acos NaN.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f)
        return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = Normalized(forward);
    if (f == glm::vec3(0.0f))
        return glm::quat(1, 0, 0, 0);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Up hint parallel to forward: any perpendicular right will do.
        r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // Both inputs are perpendicular unit vectors, so u needs no normalising.
    glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace MathUtil
