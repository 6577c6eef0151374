/*
 * Writes and reads the welcome: identity and tick, battle settings, packed heightmap, trees, then
 * seats. Each writer has a reader that takes the same fields in the same order and widths, so a
 * change to one side must be made to the other. The writers throw through Require on values out of
 * range, while the readers record a fault in the ByteReader and return what they have. A returned
 * Welcome therefore means something only while the reader is still ok.
 */
#include "net/WelcomeCodec.h"

#include <bitset>
#include <cmath>
#include <string>

#include "net/HeightmapCodec.h"
#include "net/Quantise.h"
#include "net/Utf8.h"
#include "net/WireFormat.h"

namespace net {
namespace {

using namespace wire;

// One byte of prototype and five two-byte values: 1 + 5 × 2 = 11. It must follow WriteTree, since
// ReadWelcome hands it to Count as the size of a tree.
constexpr std::size_t kTreeBytes = 11;
// A seat with an empty name: seat, team, name length, kind and human at one byte each. It must not
// exceed what WriteSeatInfo can produce.
constexpr std::size_t kMinSeatBytes = 5;

// The checks here precede the first settings byte, but WriteKind can still throw in the middle of
// the list.
void WriteSettings(ByteWriter& out, const BattleSettings& s) {
    Require(s.players <= kMaxSeats, "player count");
    Require(s.robotKinds.size() <= kMaxRobotKinds, "robot kind count");
    Require(s.robotDifficulty <= 2, "robot difficulty");
    Require(std::isfinite(s.timeLimit) && s.timeLimit >= 0.0f, "time limit");
    out.U16(s.players);
    out.U8(static_cast<std::uint8_t>(s.robotKinds.size()));
    for (std::uint8_t kind : s.robotKinds)
        WriteKind(out, kind);
    out.U8(s.robotDifficulty);
    out.U16(s.killTarget);
    out.F32(s.timeLimit);
    out.U32(s.seed);
}

BattleSettings ReadSettings(ByteReader& in) {
    BattleSettings s;
    s.players = in.U16();
    in.Check(s.players <= kMaxSeats, "player count");
    const std::size_t kinds = in.U8();
    // Tested before the resize, so a count above the limit gets its own Oversized fault and no
    // kinds are read for it.
    if (in.ok() && kinds > kMaxRobotKinds) {
        in.Fail(DecodeErrorKind::Oversized, std::to_string(kinds) + " robot kinds");
        return s;
    }
    // After a failed read the count means nothing, so the list stays empty and the loop below does
    // not run.
    s.robotKinds.resize(in.ok() ? kinds : 0);
    for (std::uint8_t& kind : s.robotKinds)
        kind = ReadKind(in);
    s.robotDifficulty = in.U8();
    in.Check(s.robotDifficulty <= 2, "robot difficulty");
    s.killTarget = in.U16();
    s.timeLimit = in.F32("time limit");
    in.Check(s.timeLimit >= 0.0f, "time limit");
    s.seed = in.U32();
    return s;
}

void WriteTree(ByteWriter& out, const TreeState& t) {
    out.U8(t.prototype);
    out.U16(QuantiseFraction(t.position.x));
    out.U16(QuantiseFraction(t.position.y));
    out.U16(QuantiseScale(t.widthScale));
    out.U16(QuantiseScale(t.heightScale));
    out.I16(QuantiseAngle(t.rotation));
}

TreeState ReadTree(ByteReader& in) {
    TreeState t;
    t.prototype = in.U8();
    t.position.x = DequantiseFraction(in.U16());
    t.position.y = DequantiseFraction(in.U16());
    t.widthScale = DequantiseScale(in.U16());
    t.heightScale = DequantiseScale(in.U16());
    t.rotation = DequantiseAngle(in.I16());
    return t;
}

void WriteSeatInfo(ByteWriter& out, const SeatInfo& s) {
    Require(s.team <= 1, "seat team");
    // The limit counts bytes, not characters: a name of ten two-byte characters uses twenty of
    // them.
    Require(s.name.size() <= kMaxNameBytes && IsUtf8(s.name), "seat name");
    WriteSeat(out, s.seatId);
    out.U8(s.team);
    out.String(s.name);
    WriteKind(out, s.kind);
    out.U8(s.human ? 1 : 0);
}

SeatInfo ReadSeatInfo(ByteReader& in) {
    SeatInfo s;
    s.seatId = ReadSeat(in);
    s.team = in.U8();
    in.Check(s.team <= 1, "seat team");
    s.name = in.String(kMaxNameBytes, "seat name");
    s.kind = ReadKind(in);
    s.human = in.Bool("human");
    return s;
}

}  // namespace

// The checks up front cover the top-level fields and the seat ids; settings, trees and seats are
// checked as they are written. A throw from those leaves part of a message in `out`, which must
// then be discarded.
void WriteWelcome(ByteWriter& out, const Welcome& w) {
    Require(w.team <= 1, "team");
    Require(w.map < kMapCount, "map");
    Require(w.token.size() <= kMaxTokenBytes && IsUtf8(w.token), "token");
    Require(w.trees.size() <= kMaxTrees, "tree count");
    Require(w.seats.size() <= kMaxSeats, "seat count");
    std::bitset<kMaxSeats> seen;
    for (const SeatInfo& s : w.seats) {
        // The range test has to come first, because the bitset's operator[] does no bounds check.
        Require(s.seatId < kMaxSeats && !seen[s.seatId], "seat ids once each");
        seen[s.seatId] = true;
    }
    out.U16(w.version);
    WriteSeat(out, w.seatId);
    out.U8(w.team);
    out.String(w.token);
    out.U32(w.serverTick);
    out.U8(w.map);
    WriteSettings(out, w.settings);
    // Packed separately because its length must go ahead of it: the reader uses that length to cut
    // out the bytes for DecodeHeightmap and to find where the trees begin.
    const std::vector<std::uint8_t> heightmap = EncodeHeightmap(w.heightmap);
    out.Varint(static_cast<std::uint32_t>(heightmap.size()));
    out.Bytes(heightmap);
    out.Varint(static_cast<std::uint32_t>(w.trees.size()));
    for (const TreeState& t : w.trees)
        WriteTree(out, t);
    out.Varint(static_cast<std::uint32_t>(w.seats.size()));
    for (const SeatInfo& s : w.seats)
        WriteSeatInfo(out, s);
}

Welcome ReadWelcome(ByteReader& in) {
    Welcome w;
    w.version = ReadVersion(in, "welcome");
    w.seatId = ReadSeat(in);
    w.team = in.U8();
    in.Check(w.team <= 1, "team");
    w.token = in.String(kMaxTokenBytes, "token");
    w.serverTick = in.U32();
    w.map = in.U8();
    in.Check(w.map < kMapCount, "map");
    w.settings = ReadSettings(in);
    const std::size_t heightmapBytes = in.Count(kMaxServerMessageBytes, 1, "heightmap byte");
    const auto packed = in.Bytes(heightmapBytes);
    // Stops before the heightmap decoder runs, so that a fault already recorded is not followed by
    // a second one from bytes that were never properly read.
    if (!in.ok())
        return w;
    Decoded<Heightmap> heightmap = DecodeHeightmap(packed);
    if (!heightmap) {
        // The heightmap decoder reports through its own result, so its fault is copied into `in`,
        // the one place the caller looks.
        in.Fail(heightmap.error().kind, heightmap.error().text);
        return w;
    }
    w.heightmap = std::move(heightmap.value());
    w.trees.resize(in.Count(kMaxTrees, kTreeBytes, "tree"));
    for (TreeState& t : w.trees)
        t = ReadTree(in);
    w.seats.resize(in.Count(kMaxSeats, kMinSeatBytes, "seat"));
    std::bitset<kMaxSeats> seen;
    for (SeatInfo& s : w.seats) {
        s = ReadSeatInfo(in);
        // Mirrors the writer's rule of one entry per seat: the second entry with seat 3, say, is a
        // fault and ends the loop.
        if (!in.Check(!seen[s.seatId], "seat ids once each"))
            break;
        seen[s.seatId] = true;
    }
    return w;
}

}  // namespace net
