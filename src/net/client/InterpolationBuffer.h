#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "net/Messages.h"

namespace net {

// The snapshots of the last second, for drawing other vehicles a little in the past: a vehicle
// at tick t is interpolated between the snapshots on either side of t, extrapolated briefly
// past the newest (a late snapshot), then held. Ticks are the server's frames (1/120 s); a
// fractional tick lies between two frames.
class InterpolationBuffer {
public:
    static constexpr double kTicksPerSecond = 120.0;
    // How far the view runs behind the newest server time: two snapshot intervals.
    static constexpr double kDelayTicks = 12.0;
    // Past the newest snapshot a vehicle moves on for this long, then stands.
    static constexpr double kMaxExtrapolationTicks = 30.0;
    // A vehicle that moved further than this between two snapshots was placed anew (a rebirth);
    // it and one missing from the later snapshot (dead) are not drawn between the two.
    static constexpr float kJumpDistance = 6.0f;

    // A snapshot as it arrived, `arrival` in seconds of the client's steady clock. Older or
    // repeated ticks are ignored.
    void Push(const Snapshot& snapshot, double arrival);

    bool Empty() const { return snapshots_.empty(); }
    std::uint32_t NewestTick() const { return snapshots_.empty() ? 0 : snapshots_.back().tick; }
    // The server tick it is now, by the client's clock: the newest arrivals tell the offset.
    double ServerTickAt(double now) const;
    // The tick the view shows now.
    double ViewTickAt(double now) const { return ServerTickAt(now) - kDelayTicks; }
    // Every vehicle as seen at `tick`, ordered by seat.
    std::vector<VehicleState> At(double tick) const;

private:
    std::deque<Snapshot> snapshots_;
    // Server seconds minus client seconds, as the least delayed recent snapshot tells it.
    double offset_ = 0.0;
    bool haveOffset_ = false;
};

}  // namespace net
