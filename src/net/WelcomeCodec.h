#pragma once

#include "net/ByteReader.h"
#include "net/ByteWriter.h"
#include "net/Messages.h"

namespace net {

// A welcome's fields after its type byte.
void WriteWelcome(ByteWriter& out, const Welcome& welcome);
// A fault goes to `in`.
Welcome ReadWelcome(ByteReader& in);

}  // namespace net
