#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <glm/glm.hpp>

#include "net/ByteReader.h"
#include "net/ByteWriter.h"

// The codes and shared field forms of the wire, for the codec's own files.
namespace net::wire {

// First byte of a client message. Hello keeps 1 in every version.
enum ClientType : std::uint8_t { kHello = 1, kChooseKind = 2, kInput = 3, kLeave = 4 };
// First byte of a server message. Welcome keeps 1 in every version.
enum ServerType : std::uint8_t { kWelcome = 1, kRefused = 2, kSnapshot = 3, kEvents = 4, kBye = 5 };
// First byte of an event, in the order of the Event variant from 1.
inline constexpr std::uint8_t kFirstEvent = 1;

// Throws std::invalid_argument naming `what` unless `good`: a message the decoder would refuse
// is never sent.
void Require(bool good, const char* what);

// A hello's or welcome's protocol version: another one is a WrongVersion fault naming `what`.
std::uint16_t ReadVersion(ByteReader& in, const char* what);
// A whole message longer than `maxBytes`.
std::optional<DecodeError> Oversized(std::span<const std::uint8_t> bytes, std::size_t maxBytes,
                                     const char* what);
// A type byte that names nothing; none when the message had no byte to read.
std::optional<DecodeError> UnknownType(const ByteReader& in, std::uint8_t type, const char* what);

// A seat id in one byte (below kMaxSeats).
void WriteSeat(ByteWriter& out, std::uint16_t seat);
std::uint16_t ReadSeat(ByteReader& in);
// A seat id or kNoSeat, in two bytes.
void WriteOptionalSeat(ByteWriter& out, std::uint16_t seat);
std::uint16_t ReadOptionalSeat(ByteReader& in);
// A vehicle kind below kKindCount.
void WriteKind(ByteWriter& out, std::uint8_t kind);
std::uint8_t ReadKind(ByteReader& in);

void WritePosition(ByteWriter& out, const glm::vec3& position);
glm::vec3 ReadPosition(ByteReader& in);
void WriteVelocity(ByteWriter& out, const glm::vec3& velocity);
glm::vec3 ReadVelocity(ByteReader& in);

}  // namespace net::wire
