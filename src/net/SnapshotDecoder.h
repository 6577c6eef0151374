#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/DecodeError.h"
#include "net/Messages.h"
#include "net/SnapshotBaseline.h"

namespace net {

// The client's side of one stream's snapshots: keeps the last decoded snapshot as the baseline
// the next delta is read against. A message that fails leaves the baseline as it was.
class SnapshotDecoder {
public:
    // A whole snapshot message, type byte included.
    Decoded<Snapshot> Decode(std::span<const std::uint8_t> bytes);
    // Forgets the baseline: only a full snapshot decodes next.
    void Reset();

private:
    SnapshotBaseline baseline_;
};

}  // namespace net
