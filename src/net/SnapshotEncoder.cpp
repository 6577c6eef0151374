/*
 * Writes each snapshot either whole or as the difference from the one before. Encode converts the
 * vehicles to wire form, sorts them by seat, walks them alongside the baseline to find removed,
 * new and changed ones, then keeps them as the next baseline. Comparing wire forms rather than
 * floats means both ends work from the same values.
 */
#include "net/SnapshotEncoder.h"

#include <algorithm>

#include "net/SnapshotFormat.h"
#include "net/WireFormat.h"

namespace net {

using namespace snapshot;

std::vector<std::uint8_t> SnapshotEncoder::Encode(const Snapshot& s) {
    wire::Require(s.vehicles.size() <= kMaxVehicles, "vehicle count");
    std::vector<WireVehicle> now;
    now.reserve(s.vehicles.size());
    for (const VehicleState& v : s.vehicles)
        now.push_back(WireVehicle::From(v));
    // The walk below and the decoder both rely on rising seat order; sorting also puts duplicates
    // side by side for the next check.
    std::sort(now.begin(), now.end(), [](const auto& a, const auto& b) { return a.seatId < b.seatId; });
    wire::Require(
        std::adjacent_find(now.begin(), now.end(),
                           [](const auto& a, const auto& b) { return a.seatId == b.seatId; }) == now.end(),
        "seat ids once each");

    ByteWriter out;
    out.U8(wire::kSnapshot);
    // A stream that goes back (a new battle) starts again from a full snapshot.
    const bool delta = baseline_.tick && s.tick >= *baseline_.tick && s.ackSequence >= baseline_.ackSequence;
    // Steps are unsigned, so neither tick nor acknowledgement may go back in a delta. Equal values
    // are fine and give a step of 0.
    if (!delta) {
        out.U8(kFull);
        out.U32(s.tick);
        out.U32(s.ackSequence);
        out.Varint(static_cast<std::uint32_t>(now.size()));
        for (const WireVehicle& v : now) {
            out.U8(static_cast<std::uint8_t>(v.seatId));
            WriteBody(out, v);
        }
    } else {
        out.U8(kDelta);
        out.Varint(s.tick - *baseline_.tick);
        out.Varint(s.ackSequence - baseline_.ackSequence);
        // Removed seats and the change count go out ahead of the changes, but are known only after
        // the walk, so both are collected first.
        std::vector<std::uint8_t> removed;
        ByteWriter changes;
        std::uint32_t changed = 0;
        // With old seats 1, 3, 5 and now 1, 2, 5, seat 1 is compared, 2 is new, and 3 is passed
        // over as removed before 5 is compared.
        auto old = baseline_.vehicles.begin();
        for (const WireVehicle& v : now) {
            for (; old != baseline_.vehicles.end() && old->seatId < v.seatId; ++old)
                removed.push_back(static_cast<std::uint8_t>(old->seatId));
            const bool known = old != baseline_.vehicles.end() && old->seatId == v.seatId;
            const std::uint8_t mask = known ? Changed(*old, v) : std::uint8_t{kEveryField};
            if (mask != 0) {
                ++changed;
                changes.U8(static_cast<std::uint8_t>(v.seatId));
                changes.U8(mask);
                if (known)
                    WriteChange(changes, *old, v, mask);
                else
                    WriteBody(changes, v);
            }
            // Moves past a match even if unchanged; otherwise the next vehicle would list it as
            // removed.
            if (known)
                ++old;
        }
        // Old seats above the last current one are gone too.
        for (; old != baseline_.vehicles.end(); ++old)
            removed.push_back(static_cast<std::uint8_t>(old->seatId));
        out.Varint(static_cast<std::uint32_t>(removed.size()));
        out.Bytes(removed);
        out.Varint(changed);
        out.Bytes(changes.bytes());
    }
    // Must stay last, as the delta reads the old baseline up to here.
    baseline_ = {std::move(now), s.tick, s.ackSequence};
    return out.Take();
}

void SnapshotEncoder::Reset() {
    baseline_ = {};
}

}  // namespace net
