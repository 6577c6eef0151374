#pragma once

#include <cstdint>
#include <vector>

#include "net/Messages.h"
#include "net/SnapshotBaseline.h"

namespace net {

// One stream's snapshot coder (one per client connection): the first snapshot goes in full,
// each later one as the change from the one before, which the reliable stream has delivered.
class SnapshotEncoder {
public:
    // The whole message, type byte included; the snapshot becomes the baseline.
    std::vector<std::uint8_t> Encode(const Snapshot& snapshot);
    // The next snapshot goes in full (a new stream).
    void Reset();

private:
    SnapshotBaseline baseline_;
};

}  // namespace net
