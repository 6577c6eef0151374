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

void WriteSeat(ByteWriter& out, std::uint16_t seat) {
    Require(seat < kMaxSeats, "seat id");
    out.U8(static_cast<std::uint8_t>(seat));
}

std::uint16_t ReadSeat(ByteReader& in) {
    return in.U8();
}

void WriteOptionalSeat(ByteWriter& out, std::uint16_t seat) {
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
