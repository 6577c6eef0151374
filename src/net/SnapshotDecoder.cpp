/*
 * Decodes a stream's snapshots, either whole or as changes to the last one. Decode reads the
 * header, ReadFull or ReadDelta builds the vehicle list in rising seat order, and that list
 * becomes the next baseline once Finish has found no error. Each delta counts from the snapshot
 * before it, so a stream's messages must be decoded in order, once each.
 */
#include "net/SnapshotDecoder.h"

#include <algorithm>

#include "net/ByteReader.h"
#include "net/SnapshotFormat.h"
#include "net/WireFormat.h"

namespace net {
namespace {

using namespace snapshot;

std::vector<WireVehicle> ReadFull(ByteReader& in) {
    std::vector<WireVehicle> vehicles(in.Count(kMaxVehicles, 1 + kBodyBytes, "vehicle"));
    // Starts below any seat, so that seat 0 passes the first check.
    int last = -1;
    for (WireVehicle& v : vehicles) {
        v.seatId = in.U8();
        // Strictly rising seats rule out duplicates and keep the list sorted, which ReadDelta's
        // binary search needs when this becomes the baseline.
        if (!in.Check(v.seatId > last, "vehicle seat order"))
            break;
        last = v.seatId;
        ReadBody(in, v);
    }
    return vehicles;
}

std::vector<WireVehicle> ReadDelta(ByteReader& in, const std::vector<WireVehicle>& baseline) {
    // Gives the first vehicle at or after the seat, which may be another seat's or the end; known
    // tells whether it is a match.
    const auto find = [&](int seat) {
        return std::lower_bound(baseline.begin(), baseline.end(), seat,
                                [](const WireVehicle& v, int s) { return v.seatId < s; });
    };
    const auto known = [&](auto it, int seat) { return it != baseline.end() && it->seatId == seat; };

    // One flag for each value a seat byte can hold, so the indexing below stays in range.
    std::vector<bool> removed(kMaxSeats, false);
    const std::size_t removedCount = in.Count(kMaxVehicles, 1, "removed vehicle");
    int last = -1;
    for (std::size_t i = 0; i < removedCount && in.ok(); ++i) {
        const int seat = in.U8();
        if (!in.Check(seat > last && known(find(seat), seat), "removed vehicle seat"))
            break;
        removed[static_cast<std::size_t>(seat)] = true;
        last = seat;
    }

    std::vector<WireVehicle> changed(in.Count(kMaxVehicles, kMinChangeBytes, "changed vehicle"));
    last = -1;
    for (WireVehicle& v : changed) {
        const int seat = in.U8();
        const std::uint8_t mask = in.U8();
        // A seat may not be both removed and changed in one delta.
        if (!in.Check(seat > last && !removed[static_cast<std::size_t>(seat)], "changed vehicle seat"))
            break;
        last = seat;
        const auto old = find(seat);
        if (known(old, seat)) {
            in.Check(mask != 0, "change mask");
            // Starts from the old vehicle, because ReadChange touches only the fields in the mask
            // and adds steps to their old values.
            v = *old;
            ReadChange(in, v, mask);
        } else {
            in.Check(mask == kEveryField, "new vehicle mask");
            v.seatId = static_cast<std::uint16_t>(seat);
            ReadBody(in, v);
        }
        if (!in.ok())
            break;
    }
    // After an error some entries may be half read or default-made, so they are not merged; Decode
    // reports the error.
    if (!in.ok())
        return {};

    // Every old vehicle that stays, with its changes, and the new ones, in seat order.
    std::vector<WireVehicle> now;
    // Merges two sorted lists. With baseline seats 1, 3, 5, seat 3 removed and 2, 5 changed, it
    // takes old 1, then new 2, skips 3 and takes the changed 5.
    auto next = changed.begin();
    for (const WireVehicle& old : baseline) {
        for (; next != changed.end() && next->seatId < old.seatId; ++next)
            now.push_back(*next);
        if (next != changed.end() && next->seatId == old.seatId)
            now.push_back(*next++);
        else if (!removed[old.seatId])
            now.push_back(old);
    }
    // One byte a seat keeps the whole within kMaxVehicles.
    now.insert(now.end(), next, changed.end());
    return now;
}

}  // namespace

Decoded<Snapshot> SnapshotDecoder::Decode(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    in.Check(in.U8() == wire::kSnapshot, "snapshot type");
    const std::uint8_t mode = in.U8();
    Snapshot s;
    std::vector<WireVehicle> vehicles;
    if (mode == kFull) {
        s.tick = in.U32();
        s.ackSequence = in.U32();
        vehicles = ReadFull(in);
    } else if (mode == kDelta) {
        if (in.ok() && !baseline_.tick)
            in.Fail(DecodeErrorKind::BadValue, "delta snapshot without a baseline");
        const std::uint32_t tickStep = in.Varint("tick step");
        const std::uint32_t ackStep = in.Varint("acknowledgement step");
        // Guards the dereference below: a missing baseline has already failed the reader.
        if (in.ok()) {
            s.tick = *baseline_.tick + tickStep;
            s.ackSequence = baseline_.ackSequence + ackStep;
            // An unsigned sum that wraps ends up below its step: tick 4294967290 plus 10 gives 4,
            // which is refused.
            in.Check(s.tick >= tickStep && s.ackSequence >= ackStep, "snapshot steps");
        }
        vehicles = ReadDelta(in, baseline_.vehicles);
    } else {
        in.Check(false, "snapshot mode");
    }
    if (auto error = in.Finish())
        return *error;
    s.vehicles.reserve(vehicles.size());
    for (const WireVehicle& v : vehicles)
        s.vehicles.push_back(v.State());
    // Comes after Finish, so a failed message changes nothing, and after the states are built,
    // since the move empties the list.
    baseline_ = {std::move(vehicles), s.tick, s.ackSequence};
    return s;
}

void SnapshotDecoder::Reset() {
    baseline_ = {};
}

}  // namespace net
