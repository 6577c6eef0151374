/*
 * Converts floats to the wire's fixed-point integers and back, without keeping state. Most
 * Quantise functions go through Fixed, which clamps before it scales and rounds; angles wrap
 * instead of clamping. Rotations are packed by dropping the largest component, which Rebuild works
 * out again from the other three. QuantiseRotation tests its own result with IsQuantisedRotation,
 * the same check the snapshot reader applies, so both sides must go on sharing Rebuild and
 * Largest.
 */
#include "net/Quantise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace net {
namespace {

// Clamps to [low, high], NaN to 0, then rounds `(value - low) × scale`, or `value × scale`
// from zero, to the nearest integer.
long Fixed(float value, float low, float high, float scale, bool fromLow = false) {
    // This must come before the clamp, which passes NaN through, and lround has no defined result
    // for it. A NaN position becomes world 0, so code 7168 (28 × 256), not code 0.
    if (std::isnan(value))
        value = 0.0f;
    const double origin = fromLow ? low : 0.0;
    return std::lround((static_cast<double>(std::clamp(value, low, high)) - origin) * scale);
}

// The smallest three: each component in [-1/√2, 1/√2] as 0 to 1022 in 10 bits (1023 unused).
constexpr float kComponentMax = std::numbers::sqrt2_v<float> / 2.0f;
// Codes are offset by 511, so a zero component is exactly 511 and decodes to exactly zero.
constexpr int kComponentSteps = 511;
constexpr std::uint32_t kComponentMask = 0x3FF;
constexpr double kTurn = 2.0 * std::numbers::pi;

// Components are in x, y, z, w order. The sum of squares is kept unclamped so that
// IsQuantisedRotation can still see one above 1.
struct Rebuilt {
    float c[4];
    int largest;
    float sumOfOthers;
};

// The top two bits index the dropped component; the others follow in index order, from bit 20
// down. The identity has index 3 and three codes of 511, so x, y and z are 0 and w is √(1 - 0) =
// 1.
Rebuilt Rebuild(std::uint32_t value) {
    Rebuilt r{};
    r.largest = static_cast<int>(value >> 30);
    int shift = 20;
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
        if (i == r.largest)
            continue;
        const int k = static_cast<int>((value >> shift) & kComponentMask) - kComponentSteps;
        r.c[i] = static_cast<float>(k) * (kComponentMax / kComponentSteps);
        sum += r.c[i] * r.c[i];
        shift -= 10;
    }
    r.sumOfOthers = sum;
    // Three components at the end of their range sum to about 1.5, and without the floor the root
    // would be NaN.
    r.c[r.largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
    return r;
}

// The first component of greatest magnitude.
int Largest(const float c[4]) {
    int largest = 0;
    for (int i = 1; i < 4; ++i) {
        // The strict comparison gives a tie to the lowest index, for the encoder and the check
        // alike.
        if (std::fabs(c[i]) > std::fabs(c[largest]))
            largest = i;
    }
    return largest;
}

}  // namespace

std::uint16_t QuantisePositionAxis(float value) {
    return static_cast<std::uint16_t>(Fixed(value, kPositionMin, kPositionMax, 256.0f, true));
}

float DequantisePositionAxis(std::uint16_t value) {
    return kPositionMin + static_cast<float>(value) * kPositionStep;
}

std::array<std::uint16_t, 3> QuantisePosition(const glm::vec3& position) {
    return {QuantisePositionAxis(position.x), QuantisePositionAxis(position.y),
            QuantisePositionAxis(position.z)};
}

glm::vec3 DequantisePosition(const std::array<std::uint16_t, 3>& position) {
    return {DequantisePositionAxis(position[0]), DequantisePositionAxis(position[1]),
            DequantisePositionAxis(position[2])};
}

std::uint32_t QuantiseRotation(const glm::quat& rotation) {
    float c[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
    float length = 0.0f;
    for (float v : c)
        length += v * v;
    length = std::sqrt(length);
    // Such a quaternion cannot be normalised, so the identity is sent.
    if (!std::isfinite(length) || length < 1e-6f)
        return 3u << 30 | kComponentSteps << 20 | kComponentSteps << 10 | kComponentSteps;
    // The largest is picked before scaling, as the decoder's check sees the components.
    const int largest = Largest(c);
    // Normalises and makes the largest positive in one factor, so no sign has to be sent: (0, 0,
    // 0, -2) has length 2 and scale -0.5, giving w = 1.
    const float scale = (c[largest] < 0.0f ? -1.0f : 1.0f) / length;
    long k[3];
    for (int i = 0, j = 0; i < 4; ++i) {
        if (i != largest)
            k[j++] = Fixed(c[i] * scale, -kComponentMax, kComponentMax, kComponentSteps / kComponentMax);
    }
    // Where two components nearly tie, rounding can leave the rebuilt one smaller than another:
    // the largest of the three steps towards zero until the rebuilt one leads again.
    for (;;) {
        // The loop ends because each step shrinks the others and so raises the rebuilt component;
        // with all three at zero it would be 1 and lead.
        std::uint32_t value = static_cast<std::uint32_t>(largest) << 30;
        for (int j = 0; j < 3; ++j)
            value |= static_cast<std::uint32_t>(k[j] + kComponentSteps) << (20 - 10 * j);
        if (IsQuantisedRotation(value))
            return value;
        long* biggest =
            std::max_element(k, k + 3, [](long a, long b) { return std::labs(a) < std::labs(b); });
        *biggest += *biggest > 0 ? -1 : 1;
    }
}

// Takes any bits without checking them. glm's constructor wants w first, while the array has it
// last.
glm::quat DequantiseRotation(std::uint32_t value) {
    const Rebuilt r = Rebuild(value);
    return glm::quat(r.c[3], r.c[0], r.c[1], r.c[2]);
}

bool IsQuantisedRotation(std::uint32_t value) {
    for (int shift = 0; shift <= 20; shift += 10) {
        if (((value >> shift) & kComponentMask) > 2 * kComponentSteps)
            return false;
    }
    const Rebuilt r = Rebuild(value);
    // Refuses sums no unit quaternion can have, such as three codes of 1022 (about 1.5), and
    // values whose index names a component that does not lead.
    return r.sumOfOthers <= 1.0f && Largest(r.c) == r.largest;
}

std::int16_t QuantiseAngle(float radians) {
    if (!std::isfinite(radians))
        return 0;
    // The remainder lies within half a turn of zero, so 3π/2 becomes -0.25 turns and code -16384.
    const double turns = std::remainder(static_cast<double>(radians), kTurn) / kTurn;
    // Half a turn either way lands on the same code, -32768.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(std::lround(turns * 65536.0) & 0xFFFF));
}

float DequantiseAngle(std::int16_t value) {
    return static_cast<float>(value * (kTurn / 65536.0));
}

// Gives -127 to 127, never -128, so both ends decode to exactly ±1.
std::int8_t QuantiseSigned(float value) {
    return static_cast<std::int8_t>(Fixed(value, -1.0f, 1.0f, 127.0f));
}

float DequantiseSigned(std::int8_t value) {
    return static_cast<float>(value) / 127.0f;
}

std::uint8_t QuantiseUnit(float value) {
    return static_cast<std::uint8_t>(Fixed(value, 0.0f, 1.0f, 255.0f));
}

float DequantiseUnit(std::uint8_t value) {
    return static_cast<float>(value) / 255.0f;
}

std::array<std::int16_t, 3> QuantiseVelocity(const glm::vec3& velocity) {
    std::array<std::int16_t, 3> q{};
    // The upper bound is 32767/64, just under 512, because 512 itself would scale to 32768 and
    // overflow the 16 bits; -512 fits.
    for (int i = 0; i < 3; ++i)
        q[i] = static_cast<std::int16_t>(Fixed(velocity[i], -512.0f, 32767.0f * kVelocityStep, 64.0f));
    return q;
}

glm::vec3 DequantiseVelocity(const std::array<std::int16_t, 3>& velocity) {
    return glm::vec3(velocity[0], velocity[1], velocity[2]) * kVelocityStep;
}

std::uint16_t QuantiseHeight(float worldHeight) {
    return static_cast<std::uint16_t>(Fixed(worldHeight, 0.0f, 655.35f, 100.0f));
}

float DequantiseHeight(std::uint16_t centimetres) {
    return static_cast<float>(centimetres) / 100.0f;
}

std::uint16_t QuantiseFraction(float value) {
    return static_cast<std::uint16_t>(Fixed(value, 0.0f, 1.0f, 65535.0f));
}

float DequantiseFraction(std::uint16_t value) {
    return static_cast<float>(value) / 65535.0f;
}

// A scale of 1 is code 256; the largest that fits is just under 256.
std::uint16_t QuantiseScale(float value) {
    return static_cast<std::uint16_t>(Fixed(value, 0.0f, 65535.0f / 256.0f, 256.0f));
}

float DequantiseScale(std::uint16_t value) {
    return static_cast<float>(value) / 256.0f;
}

}  // namespace net
