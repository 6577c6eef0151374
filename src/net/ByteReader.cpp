/*
 * Decodes fields one after another from a byte message, keeping the first error instead of
 * throwing. Once an error is set, reads yield zero or empty values and consume nothing, so a
 * caller may read a whole message and check once through Finish. Zero is also a valid value, so it
 * does not by itself signal failure.
 */
#include "net/ByteReader.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "net/Utf8.h"

namespace net {

bool ByteReader::Has(std::size_t size) {
    if (!ok())
        return false;
    // Compares with what is left rather than adding to the offset, so a huge `size` cannot
    // overflow the sum.
    if (remaining() < size) {
        Fail(DecodeErrorKind::Truncated, "message ends at byte " + std::to_string(bytes_.size()) + ", " +
                                             std::to_string(size) + " more wanted at byte " +
                                             std::to_string(offset_));
        return false;
    }
    return true;
}

std::uint8_t ByteReader::U8() {
    if (!Has(1))
        return 0;
    return bytes_[offset_++];
}

std::uint16_t ByteReader::U16() {
    if (!Has(2))
        return 0;
    // Low byte first: 0x34 then 0x12 gives 0x1234.
    const auto value = static_cast<std::uint16_t>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
    offset_ += 2;
    return value;
}

std::uint32_t ByteReader::U32() {
    // Separate statements fix the order of the two reads. With only 3 bytes left the low half is
    // still consumed before the high half fails.
    const std::uint32_t low = U16();
    const std::uint32_t high = U16();
    return low | high << 16;
}

float ByteReader::F32(const char* what) {
    const std::uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    // Refuses NaN and infinities, which would otherwise spread through later arithmetic.
    Check(std::isfinite(value), what);
    return ok() ? value : 0.0f;
}

// Seven bits per byte, lowest group first, the top bit meaning more follow: 0xAC 0x02 is 44 + (2
// << 7) = 300. Only the shortest form is accepted, so each value has one encoding.
std::uint32_t ByteReader::Varint(const char* what) {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t byte = U8();
        if (!ok())
            return 0;
        // The fifth byte holds the top 4 bits; a zero last byte after others is a longer form.
        if ((shift == 28 && byte > 0x0F) || (shift > 0 && byte == 0)) {
            Check(false, what);
            return 0;
        }
        value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return value;
    }
    return 0;
}

std::int32_t ByteReader::SignedVarint(const char* what) {
    const std::uint32_t bits = Varint(what);
    // Undoes zigzag coding, where small negatives stay short: 0, 1, 2, 3 become 0, -1, 1, -2.
    return static_cast<std::int32_t>((bits >> 1) ^ (0u - (bits & 1u)));
}

bool ByteReader::Bool(const char* what) {
    const std::uint8_t value = U8();
    Check(value <= 1, what);
    return value == 1;
}

std::string ByteReader::String(std::size_t maxBytes, const char* what) {
    const std::size_t size = U8();
    // The length is one byte, so a string holds at most 255 bytes whatever `maxBytes` allows.
    if (ok() && size > maxBytes) {
        Fail(DecodeErrorKind::Oversized, std::string(what) + " of " + std::to_string(size) +
                                             " bytes, at most " + std::to_string(maxBytes));
        return {};
    }
    const auto bytes = Bytes(size);
    std::string text(bytes.begin(), bytes.end());
    if (ok() && !IsUtf8(text))
        Fail(DecodeErrorKind::BadValue, std::string(what) + " is not UTF-8");
    return ok() ? text : std::string();
}

std::size_t ByteReader::Count(std::size_t max, std::size_t minBytes, const char* what) {
    const std::size_t count = Varint(what);
    if (!ok())
        return 0;
    if (count > max) {
        Fail(DecodeErrorKind::Oversized,
             std::string(what) + " count " + std::to_string(count) + ", at most " + std::to_string(max));
        return 0;
    }
    // `minBytes` is the least an element can take, so an impossible count fails before the caller
    // reserves or loops: 100 elements of 4 bytes cannot fit in 50.
    if (count * minBytes > remaining()) {
        Fail(DecodeErrorKind::Truncated, std::string(what) + " count " + std::to_string(count) +
                                             " needs more than the " + std::to_string(remaining()) +
                                             " bytes left");
        return 0;
    }
    return count;
}

// Returns a view into the message, not a copy, so it is valid only while those bytes live.
std::span<const std::uint8_t> ByteReader::Bytes(std::size_t size) {
    if (!Has(size))
        return {};
    const auto part = bytes_.subspan(offset_, size);
    offset_ += size;
    return part;
}

void ByteReader::Fail(DecodeErrorKind kind, std::string text) {
    // Later failures tend to follow from the first, so only that one is kept.
    if (!error_)
        error_ = DecodeError{kind, std::move(text)};
}

bool ByteReader::Check(bool good, const char* what) {
    if (!good)
        Fail(DecodeErrorKind::BadValue,
             std::string("bad ") + what + " before byte " + std::to_string(offset_));
    // Also false after an earlier error, even when this value is good.
    return good && ok();
}

// Call after the last field: unread bytes count as an error, and an empty result means the whole
// message decoded.
std::optional<DecodeError> ByteReader::Finish() {
    if (ok() && remaining() > 0)
        Fail(DecodeErrorKind::BadValue, std::to_string(remaining()) + " bytes left over after the message");
    return error_;
}

}  // namespace net
