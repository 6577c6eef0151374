#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "net/WireVehicle.h"

namespace net {

// What both ends of a snapshot stream hold after each snapshot, the next delta's reference:
// the vehicles as the wire carries them, in seat order.
struct SnapshotBaseline {
    std::vector<WireVehicle> vehicles;
    // None before the first snapshot.
    std::optional<std::uint32_t> tick;
    std::uint32_t ackSequence = 0;
};

}  // namespace net
