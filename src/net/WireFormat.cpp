/*
 * Holds the small field forms that the message codecs share, so that a seat, kind, position or
 * velocity has one encoding and one range rule everywhere they are used. Writers throw on a value
 * out of range before putting out its bytes; readers leave faults in the ByteReader and still
 * return a value. Callers must look at the reader's state before relying on what they got.
 */
#include "net/WireFormat.h"

#include <stdexcept>
#include <string>

#include "net/Protocol.h"
#include "net/Quantise.h"

namespace net::wire {

void Require(bool good, const char* what) {
    if (!good)
        throw std::invalid_argument(std::string("message not encodable: ") + what);
}

std::uint16_t ReadVersion(ByteReader& in, const char* what) {
    const std::uint16_t version = in.U16();
    // The ok() test keeps a message too short to hold a version from being reported as a wrong
    // version.
    if (in.ok() && version != kProtocolVersion) {
        in.Fail(DecodeErrorKind::WrongVersion, std::string(what) + " for protocol version " +
                                                   std::to_string(version) + ", this is " +
                                                   std::to_string(kProtocolVersion));
    }
    return version;
}

std::optional<DecodeError> Oversized(std::span<const std::uint8_t> bytes, std::size_t maxBytes,
                                     const char* what) {
    // Exactly maxBytes is still accepted.
    if (bytes.size() <= maxBytes)
        return std::nullopt;
    return DecodeError{DecodeErrorKind::Oversized, std::string(what) + " of " + std::to_string(bytes.size()) +
                                                       " bytes, at most " + std::to_string(maxBytes)};
}

// With a failed reader `type` was never really read, so nothing is returned and the reader's own
// fault is left to stand.
std::optional<DecodeError> UnknownType(const ByteReader& in, std::uint8_t type, const char* what) {
    if (!in.ok())
        return std::nullopt;
    return DecodeError{DecodeErrorKind::UnknownType, std::string(what) + " type " + std::to_string(type)};
}

void WriteSeat(ByteWriter& out, std::uint16_t seat) {
    Require(seat < kMaxSeats, "seat id");
    out.U8(static_cast<std::uint8_t>(seat));
}

std::uint16_t ReadSeat(ByteReader& in) {
    return in.U8();
}

void WriteOptionalSeat(ByteWriter& out, std::uint16_t seat) {
    // kNoSeat is let through beside the real ids, so a caller that needs an actual seat must test
    // for it after reading.
    Require(seat < kMaxSeats || seat == kNoSeat, "seat id");
    out.U16(seat);
}

std::uint16_t ReadOptionalSeat(ByteReader& in) {
    const std::uint16_t seat = in.U16();
    in.Check(seat < kMaxSeats || seat == kNoSeat, "seat id");
    return seat;
}

void WriteKind(ByteWriter& out, std::uint8_t kind) {
    Require(kind < kKindCount, "vehicle kind");
    out.U8(kind);
}

std::uint8_t ReadKind(ByteReader& in) {
    const std::uint8_t kind = in.U8();
    in.Check(kind < kKindCount, "vehicle kind");
    return kind;
}

void WritePosition(ByteWriter& out, const glm::vec3& position) {
    // The quantised axes go out in array order, x first, two bytes each; ReadPosition must fill
    // its array the same way.
    for (std::uint16_t axis : QuantisePosition(position))
        out.U16(axis);
}

glm::vec3 ReadPosition(ByteReader& in) {
    std::array<std::uint16_t, 3> q{};
    for (auto& axis : q)
        axis = in.U16();
    return DequantisePosition(q);
}

void WriteVelocity(ByteWriter& out, const glm::vec3& velocity) {
    // Signed values, unlike those of a position, since a velocity component can point either way.
    for (std::int16_t axis : QuantiseVelocity(velocity))
        out.I16(axis);
}

glm::vec3 ReadVelocity(ByteReader& in) {
    std::array<std::int16_t, 3> q{};
    for (auto& axis : q)
        axis = in.I16();
    return DequantiseVelocity(q);
}

}  // namespace net::wire
