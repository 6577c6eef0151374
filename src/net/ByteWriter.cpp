/*
 * Builds the wider fields from single-byte appends, low byte first, so the wire order is the same
 * on a host of either byte order.
 */
#include "net/ByteWriter.h"

#include <cstring>

namespace net {

void ByteWriter::U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
}

// memcpy, not std::bit_cast: the browser build's libc++ lacks it.
void ByteWriter::F32(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

// The top bit of a byte says another follows: 300 goes out as 0xAC, 0x02.
void ByteWriter::Varint(std::uint32_t value) {
    while (value >= 0x80) {
        U8(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    U8(static_cast<std::uint8_t>(value));
}

void ByteWriter::SignedVarint(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // The shift is done unsigned, so INT32_MIN is fine too. 0, -1, 1, -2 become 0, 1, 2, 3.
    Varint((bits << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u));
}

void ByteWriter::String(std::string_view text) {
    U8(static_cast<std::uint8_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ByteWriter::Bytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

}  // namespace net
