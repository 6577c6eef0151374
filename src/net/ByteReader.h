#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "net/DecodeError.h"

namespace net {

// Reads little-endian fields from a message and keeps the first fault: once a read fails every
// later one returns 0 and the fault stays, so a decoder checks once at the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8();
    std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
    std::uint16_t U16();
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32();
    // Finite values only.
    float F32(const char* what);
    // The shortest form only; at most 32 bits.
    std::uint32_t Varint(const char* what);
    std::int32_t SignedVarint(const char* what);
    // 0 or 1.
    bool Bool(const char* what);
    // A length byte and at most `maxBytes` bytes of valid UTF-8.
    std::string String(std::size_t maxBytes, const char* what);
    // A count of items no more than `max`, each taking at least `minBytes` of what is left.
    std::size_t Count(std::size_t max, std::size_t minBytes, const char* what);
    // The next `size` bytes.
    std::span<const std::uint8_t> Bytes(std::size_t size);

    // Records a fault unless one is held already.
    void Fail(DecodeErrorKind kind, std::string text);
    // A value check: records a BadValue fault naming `what` when `good` is false.
    bool Check(bool good, const char* what);
    bool ok() const { return !error_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }
    // The fault, or one for bytes left over.
    std::optional<DecodeError> Finish();

private:
    bool Has(std::size_t size);

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    std::optional<DecodeError> error_;
};

}  // namespace net
