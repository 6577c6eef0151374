#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/DecodeError.h"
#include "net/Messages.h"

// Encoding and strict decoding of whole messages (one WebSocket message each). A decoder reads
// the bytes it is given and nothing else, checks every count against Protocol.h before it
// allocates, and rejects a message with bytes left over or any field in a form the encoder
// never writes. Encode throws std::invalid_argument for a message its decoder would refuse (a
// count, length or enumerated value out of bounds, a seat id twice); floats are clamped to what
// the wire carries (Quantise.h).
namespace net {

class SnapshotEncoder;
class SnapshotDecoder;

std::vector<std::uint8_t> Encode(const ClientMessage& message);
// A snapshot is coded against the one `snapshots` coded before on the same stream, and becomes
// its baseline; without an encoder it is coded in full.
std::vector<std::uint8_t> Encode(const ServerMessage& message, SnapshotEncoder* snapshots = nullptr);

// The server's side; more than kMaxClientMessageBytes is Oversized.
Decoded<ClientMessage> DecodeClient(std::span<const std::uint8_t> bytes);
// The client's side; a delta snapshot needs the stream's `snapshots`, which holds its baseline
// (without one, only full snapshots decode). More than kMaxServerMessageBytes is Oversized.
Decoded<ServerMessage> DecodeServer(std::span<const std::uint8_t> bytes,
                                    SnapshotDecoder* snapshots = nullptr);

}  // namespace net
