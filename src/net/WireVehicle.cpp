/*
 * Converts a vehicle between its game state and its quantised wire form. From refuses a bad seat,
 * kind or flag but forces health into range, and State turns the stored integers back, so a round
 * trip gives rounded values.
 */
#include "net/WireVehicle.h"

#include <algorithm>
#include <cmath>

#include "net/Quantise.h"
#include "net/WireFormat.h"

namespace net {

WireVehicle WireVehicle::From(const VehicleState& state) {
    wire::Require(state.seatId < kMaxSeats, "seat id");
    wire::Require(state.kind < kKindCount, "vehicle kind");
    // Bits outside the mask are refused because snapshots pack the flags above a two-bit kind in
    // one byte, which leaves room for six.
    wire::Require((state.flags & ~kVehicleFlagMask) == 0, "vehicle flags");
    WireVehicle v;
    v.seatId = state.seatId;
    v.kind = state.kind;
    v.position = QuantisePosition(state.position);
    v.rotation = QuantiseRotation(state.rotation);
    v.gunPitch = QuantiseAngle(state.gunPitch);
    v.gunYaw = QuantiseAngle(state.gunYaw);
    // NaN is caught apart because clamp would pass it on to lround. Otherwise 300 becomes 255 and
    // 99.6 rounds to 100, so the cast below always fits a byte.
    const float health = std::isnan(state.health) ? 0.0f : std::clamp(state.health, 0.0f, 255.0f);
    v.health = static_cast<std::uint8_t>(std::lround(health));
    v.flags = state.flags;
    return v;
}

VehicleState WireVehicle::State() const {
    VehicleState s;
    s.seatId = seatId;
    s.kind = kind;
    s.position = DequantisePosition(position);
    s.rotation = DequantiseRotation(rotation);
    s.gunPitch = DequantiseAngle(gunPitch);
    s.gunYaw = DequantiseAngle(gunYaw);
    s.health = health;
    s.flags = flags;
    return s;
}

}  // namespace net
