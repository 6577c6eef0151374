/*
 * Gives each fault kind a short fixed label.
 */
#include "net/DecodeError.h"

namespace net {

const char* Name(DecodeErrorKind kind) {
    switch (kind) {
        case DecodeErrorKind::Truncated:
            return "truncated";
        case DecodeErrorKind::WrongVersion:
            return "wrong version";
        case DecodeErrorKind::Oversized:
            return "oversized";
        case DecodeErrorKind::UnknownType:
            return "unknown type";
        case DecodeErrorKind::BadValue:
            return "bad value";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn of a kind left out.
    return "bad value";
}

}  // namespace net
