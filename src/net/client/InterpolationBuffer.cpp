/*
 * Keeps recent snapshots and works out where each vehicle is at a fractional server tick. Push
 * stores a snapshot and refines the estimated offset between server time and local time;
 * ServerTickAt uses that offset to turn a local time into a tick, which can then be given to At.
 * At blends the two snapshots around the tick, or carries positions a little past the newest.
 * Stored ticks strictly increase and vehicles are sorted by seat, and the searches and divisions
 * here depend on both.
 */
#include "net/client/InterpolationBuffer.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

namespace net {

namespace {

constexpr std::size_t kKeptSnapshots = 24;
// How quickly the clock offset follows snapshots that arrive later than the best so far
// (a slower path), per snapshot.
constexpr double kOffsetDrift = 0.02;

// A binary search, valid only because Push sorts the vehicles by seat.
const VehicleState* FindSeat(const Snapshot& s, std::uint16_t seat) {
    auto it = std::lower_bound(s.vehicles.begin(), s.vehicles.end(), seat,
                               [](const VehicleState& v, std::uint16_t id) { return v.seatId < id; });
    return it != s.vehicles.end() && it->seatId == seat ? &*it : nullptr;
}

VehicleState Blend(const VehicleState& a, const VehicleState& b, float f) {
    // Fields that cannot be blended, such as health and flags, come whole from the nearer
    // snapshot; at exactly 0.5 that is the later one.
    VehicleState v = f < 0.5f ? a : b;
    v.position = glm::mix(a.position, b.position, f);
    v.rotation = glm::slerp(a.rotation, b.rotation, f);
    v.gunPitch = glm::mix(a.gunPitch, b.gunPitch, f);
    v.gunYaw = glm::mix(a.gunYaw, b.gunYaw, f);
    return v;
}

}  // namespace

void InterpolationBuffer::Push(const Snapshot& snapshot, double arrival) {
    // A late or repeated snapshot is dropped whole, without touching the offset. This keeps ticks
    // strictly increasing, so the tick differences At divides by are never zero.
    if (!snapshots_.empty() && snapshot.tick <= snapshots_.back().tick)
        return;
    snapshots_.push_back(snapshot);
    std::sort(snapshots_.back().vehicles.begin(), snapshots_.back().vehicles.end(),
              [](const VehicleState& a, const VehicleState& b) { return a.seatId < b.seatId; });
    while (snapshots_.size() > kKeptSnapshots)
        snapshots_.pop_front();
    const double offset = snapshot.tick / kTicksPerSecond - arrival;
    // A larger offset means a quicker delivery, so it is taken at once, while a smaller one only
    // pulls slowly. From 10.00 s, an offset of 9.95 s moves the estimate by 0.05 × 0.02, to 9.999
    // s, so one delayed packet hardly shifts the clock.
    if (!haveOffset_ || offset > offset_)
        offset_ = offset;
    else
        offset_ += (offset - offset_) * kOffsetDrift;
    haveOffset_ = true;
}

double InterpolationBuffer::ServerTickAt(double now) const {
    return (now + offset_) * kTicksPerSecond;
}

std::vector<VehicleState> InterpolationBuffer::At(double tick) const {
    std::vector<VehicleState> out;
    if (snapshots_.empty())
        return out;
    if (tick <= snapshots_.front().tick)
        return snapshots_.front().vehicles;
    // The last snapshot at or before the tick, and the one after it.
    auto after = std::upper_bound(snapshots_.begin(), snapshots_.end(), tick,
                                  [](double t, const Snapshot& s) { return t < s.tick; });
    // Also reached when the tick equals the newest one; `ahead` is then 0 and f is 1, which gives
    // the newest positions unchanged.
    if (after == snapshots_.end()) {
        const Snapshot& newest = snapshots_.back();
        if (snapshots_.size() < 2)
            return newest.vehicles;
        const Snapshot& before = snapshots_[snapshots_.size() - 2];
        const double ahead = std::min(tick - newest.tick, kMaxExtrapolationTicks);
        // A factor above 1 makes mix continue the line through both positions. With snapshots at
        // 100 and 103 and `ahead` at 1.5, f is 1.5, half a step beyond the newest.
        const float f = static_cast<float>(1.0 + ahead / (newest.tick - before.tick));
        for (const VehicleState& b : newest.vehicles) {
            const VehicleState* a = FindSeat(before, b.seatId);
            // A vehicle that is new or has jumped has no usable direction of travel, so it stays
            // at its newest position. For the others only the position is carried on; rotation and
            // gun angles hold.
            if (a && glm::distance(a->position, b.position) <= kJumpDistance) {
                VehicleState v = b;
                v.position = glm::mix(a->position, b.position, f);
                out.push_back(v);
            } else {
                out.push_back(b);
            }
        }
        return out;
    }
    const Snapshot& b = *after;
    // There is always a snapshot before `after`, since ticks up to the front one returned earlier.
    const Snapshot& a = *(after - 1);
    const float f = static_cast<float>((tick - a.tick) / (b.tick - a.tick));
    // Going through the earlier snapshot means a vehicle found only in `b` first appears once the
    // tick reaches b.tick.
    for (const VehicleState& va : a.vehicles) {
        const VehicleState* vb = FindSeat(b, va.seatId);
        // Gone by the next snapshot (dead) or placed anew (reborn): not drawn in between.
        if (vb && glm::distance(va.position, vb->position) <= kJumpDistance)
            out.push_back(Blend(va, *vb, f));
    }
    return out;
}

}  // namespace net
