#pragma once

#include <cstddef>

#include "net/ByteReader.h"
#include "net/ByteWriter.h"
#include "net/Messages.h"

namespace net {

// The type byte and the shortest body (a death's seat).
inline constexpr std::size_t kMinEventBytes = 2;

// One event: its type byte, then its fields.
void WriteEvent(ByteWriter& out, const Event& event);
// A fault goes to `in`; the event returned then means nothing.
Event ReadEvent(ByteReader& in);

}  // namespace net
