#pragma once

#include <cstddef>
#include <cstdint>

// The online protocol's fixed numbers. Every message is one binary WebSocket message: a type
// byte, then its body, little-endian. Hello and Welcome keep their type codes (1) and open with
// the protocol version in every version, so a mismatch is always recognised.
namespace net {

inline constexpr std::uint16_t kProtocolVersion = 1;

// Client to server.
inline constexpr std::size_t kMaxClientMessageBytes = 4096;
inline constexpr int kMaxInputsPerSecond = 60;
inline constexpr std::size_t kMaxNameBytes = 16;
inline constexpr std::size_t kMaxTokenBytes = 32;
// An input repeats the two before it, newest first, so a server that skipped one (a message
// dropped for its rate, one that arrived with the next) still sees its controls.
inline constexpr std::size_t kMaxInputFrames = 3;

// Server to client.
inline constexpr int kSnapshotsPerSecond = 20;
// Bounds the decoder enforces before it allocates, so no server message can make a client
// allocate without limit.
inline constexpr std::size_t kMaxServerMessageBytes = 512 * 1024;
inline constexpr std::size_t kMaxReasonBytes = 128;
inline constexpr std::size_t kMaxSeats = 256;
inline constexpr std::size_t kMaxVehicles = kMaxSeats;
inline constexpr std::size_t kMaxTrees = 1024;
inline constexpr std::size_t kMaxRobotKinds = 3;
inline constexpr std::size_t kMaxEventsPerMessage = 1024;
inline constexpr int kMinHeightmapResolution = 2;
inline constexpr int kMaxHeightmapResolution = 257;
// A crater patch is a rectangle of the heightmap: at most this many samples on a side.
inline constexpr int kMaxPatchSide = 64;

// Vehicle kinds, as the choice panel offers them, and the battle maps.
inline constexpr int kKindCount = 3;
inline constexpr int kMapCount = 3;
// Seat ids run from 0 to kMaxSeats - 1 (one byte on the wire); kNoSeat stands for no seat: a
// kill without a shooter (a fall off the field), a crate nobody took.
inline constexpr std::uint16_t kNoSeat = 0xFFFF;

}  // namespace net
