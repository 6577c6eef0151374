#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace net {

// Appends little-endian fields to a message.
class ByteWriter {
public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void I8(std::int8_t value) { U8(static_cast<std::uint8_t>(value)); }
    void U16(std::uint16_t value);
    void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
    void U32(std::uint32_t value);
    void F32(float value);
    // 7 bits a byte, low first; the shortest form.
    void Varint(std::uint32_t value);
    // Zigzag, so small magnitudes of either sign take one byte.
    void SignedVarint(std::int32_t value);
    // A length byte, then the bytes; the caller has checked the bound.
    void String(std::string_view text);
    void Bytes(std::span<const std::uint8_t> bytes);

    std::vector<std::uint8_t>& bytes() { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace net
