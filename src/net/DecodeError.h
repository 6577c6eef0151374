#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace net {

enum class DecodeErrorKind : std::uint8_t {
    // The message ends inside a field.
    Truncated,
    // A hello or welcome of another protocol version.
    WrongVersion,
    // The message, or a count or length in it, passes the protocol's bound.
    Oversized,
    // The type byte (message or event) names nothing this version knows.
    UnknownType,
    // A field holds a value it may not: out of range, bytes left over, a delta without its baseline.
    BadValue,
};

const char* Name(DecodeErrorKind kind);

struct DecodeError {
    DecodeErrorKind kind = DecodeErrorKind::BadValue;
    // What was wrong and where, for the log.
    std::string text;
};

// A decoded message or the reason there is none.
template <class T>
class Decoded {
public:
    Decoded(T value) : result_(std::move(value)) {}
    Decoded(DecodeError error) : result_(std::move(error)) {}

    bool ok() const { return result_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const { return std::get<0>(result_); }
    T& value() { return std::get<0>(result_); }
    // Only when !ok().
    const DecodeError& error() const { return std::get<1>(result_); }

private:
    std::variant<T, DecodeError> result_;
};

}  // namespace net
