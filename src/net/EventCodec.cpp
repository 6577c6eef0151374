/*
 * Codes the battle's events, each as a type byte and then its fields in a fixed order. WriteEvent
 * derives the type byte from the event's index in the Event variant, and ReadEvent maps it back
 * through a switch, so the order of the variant is part of the wire format. Writers throw through
 * Require on values the readers would refuse. Readers leave their faults in the caller's
 * ByteReader, which has to be checked before the event is used.
 */
#include "net/EventCodec.h"

#include <string>

#include "net/Quantise.h"
#include "net/Utf8.h"
#include "net/WireFormat.h"

namespace net {
namespace {

using namespace wire;

void Write(ByteWriter& out, const ShellFired& e) {
    out.U32(e.shellId);
    WriteSeat(out, e.seat);
    out.U8(e.type);
    WritePosition(out, e.origin);
    WriteVelocity(out, e.velocity);
}

void Write(ByteWriter& out, const Explosion& e) {
    out.U32(e.shellId);
    WritePosition(out, e.position);
    out.U8(e.type);
}

// Shared by the writer and the reader, so both accept the same rectangles. The parameters are int,
// so a column of 65535 plus a width of 2 is 65537 and fails, where 16 bits would wrap to 1 and
// pass.
bool PatchFits(int column, int row, int width, int height) {
    return width >= 1 && height >= 1 && width <= kMaxPatchSide && height <= kMaxPatchSide &&
           column + width <= kMaxHeightmapResolution && row + height <= kMaxHeightmapResolution;
}

void Write(ByteWriter& out, const CraterPatch& e) {
    Require(PatchFits(e.column, e.row, e.width, e.height), "crater patch rectangle");
    // The sample count isn't sent: the reader works it out from the sides, so a mismatch would
    // shift every field after the patch.
    Require(e.samples.size() == std::size_t{e.width} * e.height, "crater patch sample count");
    out.U16(e.column);
    out.U16(e.row);
    out.U8(e.width);
    out.U8(e.height);
    for (std::uint16_t sample : e.samples)
        out.U16(sample);
}

void Write(ByteWriter& out, const KillRow& e) {
    WriteOptionalSeat(out, e.killerSeat);
    WriteSeat(out, e.victimSeat);
    out.U8(e.hitKind);
}

void Write(ByteWriter& out, const Death& e) {
    WriteSeat(out, e.seat);
}

void Write(ByteWriter& out, const Spawn& e) {
    WriteSeat(out, e.seat);
    WriteKind(out, e.kind);
    WritePosition(out, e.position);
}

void Write(ByteWriter& out, const Scores& e) {
    // The same bound ReadScores passes to Count.
    Require(e.seats.size() <= kMaxSeats, "score seat count");
    out.U16(e.teamKills[0]);
    out.U16(e.teamKills[1]);
    out.Varint(static_cast<std::uint32_t>(e.seats.size()));
    for (const SeatScore& s : e.seats) {
        WriteSeat(out, s.seat);
        out.U16(s.kills);
        out.U16(s.deaths);
    }
}

void Write(ByteWriter& out, const Plane& e) {
    out.U16(e.planeId);
    WritePosition(out, e.position);
    WriteVelocity(out, e.velocity);
    WritePosition(out, e.aim);
}

void Write(ByteWriter& out, const Crate& e) {
    Require(e.state <= CrateState::Taken, "crate state");
    out.U16(e.crateId);
    out.U8(e.prop);
    out.U8(static_cast<std::uint8_t>(e.state));
    WritePosition(out, e.position);
    // Written whatever the state is, so the layout doesn't depend on it; kNoSeat stands for no
    // taker.
    WriteOptionalSeat(out, e.takerSeat);
}

void Write(ByteWriter& out, const SeatChange& e) {
    Require(e.name.size() <= kMaxNameBytes && IsUtf8(e.name), "seat name");
    WriteSeat(out, e.seat);
    out.String(e.name);
    out.U8(e.human ? 1 : 0);
}

void Write(ByteWriter& out, const BattleEnd& e) {
    Require(e.winnerTeam >= -1 && e.winnerTeam <= 1, "winner team");
    Require(e.reason <= EndReason::Stopped, "end reason");
    out.I8(e.winnerTeam);
    out.U8(static_cast<std::uint8_t>(e.reason));
}

ShellFired ReadShellFired(ByteReader& in) {
    ShellFired e;
    e.shellId = in.U32();
    e.seat = ReadSeat(in);
    e.type = in.U8();
    e.origin = ReadPosition(in);
    e.velocity = ReadVelocity(in);
    return e;
}

Explosion ReadExplosion(ByteReader& in) {
    Explosion e;
    e.shellId = in.U32();
    e.position = ReadPosition(in);
    e.type = in.U8();
    return e;
}

CraterPatch ReadCraterPatch(ByteReader& in) {
    CraterPatch e;
    e.column = in.U16();
    e.row = in.U16();
    e.width = in.U8();
    e.height = in.U8();
    // PatchFits would refuse these sides too, but as a BadValue; this reports them as Oversized,
    // with the numbers.
    if (in.ok() && (e.width > kMaxPatchSide || e.height > kMaxPatchSide)) {
        in.Fail(DecodeErrorKind::Oversized,
                "crater patch of " + std::to_string(e.width) + " × " + std::to_string(e.height) + " samples");
        return e;
    }
    // Also ends a truncated header: reads after the fault give 0, so the height is 0 and the
    // rectangle doesn't fit.
    if (!in.Check(PatchFits(e.column, e.row, e.width, e.height), "crater patch rectangle"))
        return e;
    const std::size_t count = std::size_t{e.width} * e.height;
    // The samples must be there before memory is taken for them. A 4 by 3 patch needs 24 bytes;
    // with fewer left, asking for all 24 records the fault and nothing is allocated.
    if (in.remaining() < 2 * count) {
        in.Bytes(2 * count);
        return e;
    }
    e.samples.resize(count);
    for (std::uint16_t& sample : e.samples)
        sample = in.U16();
    return e;
}

KillRow ReadKillRow(ByteReader& in) {
    KillRow e;
    e.killerSeat = ReadOptionalSeat(in);
    e.victimSeat = ReadSeat(in);
    e.hitKind = in.U8();
    return e;
}

Spawn ReadSpawn(ByteReader& in) {
    Spawn e;
    e.seat = ReadSeat(in);
    e.kind = ReadKind(in);
    e.position = ReadPosition(in);
    return e;
}

Scores ReadScores(ByteReader& in) {
    Scores e;
    e.teamKills[0] = in.U16();
    e.teamKills[1] = in.U16();
    // A seat score takes at least 5 bytes: 1 for the shortest seat id and 2 each for kills and
    // deaths. With 9 bytes left a count of 2 is refused before the resize.
    e.seats.resize(in.Count(kMaxSeats, 5, "score seat"));
    for (SeatScore& s : e.seats) {
        s.seat = ReadSeat(in);
        s.kills = in.U16();
        s.deaths = in.U16();
    }
    return e;
}

Plane ReadPlane(ByteReader& in) {
    Plane e;
    e.planeId = in.U16();
    e.position = ReadPosition(in);
    e.velocity = ReadVelocity(in);
    e.aim = ReadPosition(in);
    return e;
}

Crate ReadCrate(ByteReader& in) {
    Crate e;
    e.crateId = in.U16();
    e.prop = in.U8();
    const std::uint8_t state = in.U8();
    in.Check(state <= static_cast<std::uint8_t>(CrateState::Taken), "crate state");
    // Runs even when the check failed; the cast is defined for any byte because the enum has a
    // fixed underlying type, and the recorded fault marks the event as void.
    e.state = static_cast<CrateState>(state);
    e.position = ReadPosition(in);
    e.takerSeat = ReadOptionalSeat(in);
    return e;
}

SeatChange ReadSeatChange(ByteReader& in) {
    SeatChange e;
    e.seat = ReadSeat(in);
    e.name = in.String(kMaxNameBytes, "seat name");
    e.human = in.Bool("human");
    return e;
}

BattleEnd ReadBattleEnd(ByteReader& in) {
    BattleEnd e;
    e.winnerTeam = in.I8();
    in.Check(e.winnerTeam >= -1 && e.winnerTeam <= 1, "winner team");
    const std::uint8_t reason = in.U8();
    in.Check(reason <= static_cast<std::uint8_t>(EndReason::Stopped), "end reason");
    e.reason = static_cast<EndReason>(reason);
    return e;
}

}  // namespace

// Catches an alternative added or removed, but not two swapped: the cases in ReadEvent must be
// kept in the variant's order by hand.
static_assert(std::variant_size_v<Event> == 11, "a new event needs its code and reader here");

void WriteEvent(ByteWriter& out, const Event& event) {
    // Death is the alternative with index 4, so its byte is kFirstEvent + 4 and ReadEvent takes
    // case 4. Inserting an alternative before others renumbers them on the wire.
    out.U8(static_cast<std::uint8_t>(kFirstEvent + event.index()));
    std::visit([&](const auto& e) { Write(out, e); }, event);
}

Event ReadEvent(ByteReader& in) {
    const std::uint8_t type = in.U8();
    // A type below kFirstEvent matches no case, just like one past the last event, and falls
    // through to the unknown type below.
    switch (type - kFirstEvent) {
        case 0:
            return ReadShellFired(in);
        case 1:
            return ReadExplosion(in);
        case 2:
            return ReadCraterPatch(in);
        case 3:
            return ReadKillRow(in);
        case 4:
            return Death{ReadSeat(in)};
        case 5:
            return ReadSpawn(in);
        case 6:
            return ReadScores(in);
        case 7:
            return ReadPlane(in);
        case 8:
            return ReadCrate(in);
        case 9:
            return ReadSeatChange(in);
        case 10:
            return ReadBattleEnd(in);
    }
    // The fault is handed to `in` rather than returned, so the caller has one place to look.
    if (auto error = UnknownType(in, type, "event"))
        in.Fail(error->kind, error->text);
    // Only a placeholder, as the function has to return some event.
    return Death{};
}

}  // namespace net
