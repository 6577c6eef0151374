#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The wire's fixed-point forms. Every Quantise clamps what it cannot carry to the nearest value
// it can (NaN becomes 0), and Dequantise(Quantise(x)) is within half a step of a clamped x;
// Quantise(Dequantise(q)) == q for every q a Quantise makes.
namespace net {

// Positions: 1/256 world unit in 16 bits, from kPositionMin, covering the 200-unit tile with
// room on every side (and the height range above its base).
inline constexpr float kPositionStep = 1.0f / 256.0f;
inline constexpr float kPositionMin = -28.0f;
inline constexpr float kPositionMax = kPositionMin + 65535.0f * kPositionStep;
std::uint16_t QuantisePositionAxis(float value);
float DequantisePositionAxis(std::uint16_t value);
std::array<std::uint16_t, 3> QuantisePosition(const glm::vec3& position);
glm::vec3 DequantisePosition(const std::array<std::uint16_t, 3>& position);

// Rotations: smallest three in 32 bits (2 bits for the largest component's index, 10 bits for
// each other one). The largest component is made positive (q and -q are the same rotation).
// Error under 0.25 degree (0.22 the worst of 50 000 random rotations).
std::uint32_t QuantiseRotation(const glm::quat& rotation);
glm::quat DequantiseRotation(std::uint32_t value);
// Whether QuantiseRotation makes `value`: the three components fit, and the rebuilt one is the
// largest (the decoder's check, so a decoded rotation codes back to the same bits).
bool IsQuantisedRotation(std::uint32_t value);

// Angles in radians, wrapped into [-π, π), step 2π/65536.
std::int16_t QuantiseAngle(float radians);
float DequantiseAngle(std::int16_t value);

// [-1, 1] in steps of 1/127.
std::int8_t QuantiseSigned(float value);
float DequantiseSigned(std::int8_t value);
// [0, 1] in steps of 1/255.
std::uint8_t QuantiseUnit(float value);
float DequantiseUnit(std::uint8_t value);

// World velocities: 1/64 unit a second in 16 bits, within ±512.
inline constexpr float kVelocityStep = 1.0f / 64.0f;
std::array<std::int16_t, 3> QuantiseVelocity(const glm::vec3& velocity);
glm::vec3 DequantiseVelocity(const std::array<std::int16_t, 3>& velocity);

// Terrain heights: centimetres above the terrain's base in 16 bits (0 to 655.35 units).
inline constexpr float kHeightStep = 0.01f;
std::uint16_t QuantiseHeight(float worldHeight);
float DequantiseHeight(std::uint16_t centimetres);

// Tree placement over the tile, [0, 1] in steps of 1/65535, and scales in steps of 1/256.
std::uint16_t QuantiseFraction(float value);
float DequantiseFraction(std::uint16_t value);
std::uint16_t QuantiseScale(float value);
float DequantiseScale(std::uint16_t value);

}  // namespace net
