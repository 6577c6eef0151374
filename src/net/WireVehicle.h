#pragma once

#include <array>
#include <cstdint>

#include "net/Messages.h"

namespace net {

// A vehicle's state as the wire carries it: every field quantised. Snapshot deltas compare and
// keep these, so the encoder's baseline is exactly what the decoder holds.
struct WireVehicle {
    std::uint16_t seatId = 0;
    std::uint8_t kind = 0;
    std::array<std::uint16_t, 3> position{};
    std::uint32_t rotation = 0;
    std::int16_t gunPitch = 0;
    std::int16_t gunYaw = 0;
    std::uint8_t health = 0;
    std::uint8_t flags = 0;
    friend bool operator==(const WireVehicle&, const WireVehicle&) = default;

    static WireVehicle From(const VehicleState& state);
    VehicleState State() const;
};

}  // namespace net
