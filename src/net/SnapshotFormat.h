#pragma once

#include <cstddef>
#include <cstdint>

#include "net/ByteReader.h"
#include "net/ByteWriter.h"
#include "net/WireVehicle.h"

// A snapshot's layout after its type byte:
//   full:  0, tick u32, ack u32, count, then per vehicle in seat order: seat, body
//   delta: 1, tick - baseline tick, ack - baseline ack, removed count, their seats,
//          changed count, then per vehicle in seat order: seat, field mask, the masked fields
// A vehicle new to the stream has every mask bit and its whole body; an old one the changes of
// its position axes and gun angles (zigzag) and the new values of the rest. Counts and
// differences are varints.
namespace net::snapshot {

enum Mode : std::uint8_t { kFull = 0, kDelta = 1 };

enum Field : std::uint8_t {
    kPositionX = 1 << 0,
    kPositionY = 1 << 1,
    kPositionZ = 1 << 2,
    kRotation = 1 << 3,
    kGunPitch = 1 << 4,
    kGunYaw = 1 << 5,
    kHealth = 1 << 6,
    kKindFlags = 1 << 7,
    kEveryField = 0xFF,
};

inline constexpr std::size_t kBodyBytes = 16;
// Seat, mask and one byte of change.
inline constexpr std::size_t kMinChangeBytes = 3;

// Kind in the low two bits, flags above.
inline std::uint8_t KindFlags(const WireVehicle& v) {
    return static_cast<std::uint8_t>(v.kind | v.flags << 2);
}

// Everything but the seat, in full.
void WriteBody(ByteWriter& out, const WireVehicle& v);
void ReadBody(ByteReader& in, WireVehicle& v);
// The fields of `mask` as the change from `old`.
void WriteChange(ByteWriter& out, const WireVehicle& old, const WireVehicle& now, std::uint8_t mask);
void ReadChange(ByteReader& in, WireVehicle& v, std::uint8_t mask);
// The fields that differ.
std::uint8_t Changed(const WireVehicle& old, const WireVehicle& now);

}  // namespace net::snapshot
