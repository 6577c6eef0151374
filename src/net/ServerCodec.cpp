/*
 * Turns each server message into a type byte and body, and back. Encode and DecodeServer hand
 * snapshots to a separate coder, because those depend on the stream's earlier ones; the other
 * kinds go through one ByteWriter or ByteReader and need no state. Read errors gather in the
 * reader and are reported once, by Finish, at the end of decoding.
 */
#include <string>

#include "net/Codec.h"
#include "net/EventCodec.h"
#include "net/SnapshotDecoder.h"
#include "net/SnapshotEncoder.h"
#include "net/Utf8.h"
#include "net/WelcomeCodec.h"
#include "net/WireFormat.h"

namespace net {
namespace {

using namespace wire;

// Refused and Bye have the same body, so only the type byte tells them apart. The limit counts
// bytes, not characters, and is the one DecodeServer reads with.
void WriteReason(ByteWriter& out, std::uint8_t type, const std::string& reason) {
    Require(reason.size() <= kMaxReasonBytes && IsUtf8(reason), "reason");
    out.U8(type);
    out.String(reason);
}

void WriteEvents(ByteWriter& out, const Events& m) {
    Require(m.list.size() <= kMaxEventsPerMessage, "event count");
    out.U8(kEvents);
    out.U32(m.tick);
    out.Varint(static_cast<std::uint32_t>(m.list.size()));
    for (const Event& e : m.list)
        WriteEvent(out, e);
}

Events ReadEvents(ByteReader& in) {
    Events m;
    m.tick = in.U32();
    // Count gets the limit and the smallest event size before the resize, which allocates for as
    // many events as the message claims.
    m.list.resize(in.Count(kMaxEventsPerMessage, kMinEventBytes, "event"));
    for (Event& e : m.list) {
        e = ReadEvent(in);
        // The rest of the list stays default-made; DecodeServer drops it when Finish reports the
        // error.
        if (!in.ok())
            break;
    }
    return m;
}

}  // namespace

std::vector<std::uint8_t> Encode(const ServerMessage& message, SnapshotEncoder* snapshots) {
    if (const auto* snapshot = std::get_if<Snapshot>(&message)) {
        // Without a caller's encoder, a fresh one has no baseline and so writes a full snapshot. A
        // caller's encoder moves its baseline on with each call, so its messages must go to one
        // stream, in order.
        SnapshotEncoder once;
        return (snapshots ? *snapshots : once).Encode(*snapshot);
    }
    ByteWriter out;
    if (const auto* m = std::get_if<Welcome>(&message)) {
        out.U8(kWelcome);
        WriteWelcome(out, *m);
    } else if (const auto* m = std::get_if<Refused>(&message)) {
        WriteReason(out, kRefused, m->reason);
    } else if (const auto* m = std::get_if<Events>(&message)) {
        WriteEvents(out, *m);
    } else {
        // Bye is what remains. A new alternative needs its own branch above, or std::get would
        // throw here.
        WriteReason(out, kBye, std::get<Bye>(message).reason);
    }
    Require(out.bytes().size() <= kMaxServerMessageBytes, "message size");
    return out.Take();
}

Decoded<ServerMessage> DecodeServer(std::span<const std::uint8_t> bytes, SnapshotDecoder* snapshots) {
    if (auto error = Oversized(bytes, kMaxServerMessageBytes, "server message"))
        return *error;
    // The type byte is only peeked at, since the snapshot decoder reads it again. An empty message
    // goes on to the reader below.
    if (!bytes.empty() && bytes[0] == kSnapshot) {
        // A fresh decoder can read full snapshots only, as a delta needs a baseline.
        SnapshotDecoder once;
        Decoded<Snapshot> snapshot = (snapshots ? *snapshots : once).Decode(bytes);
        if (!snapshot)
            return snapshot.error();
        return ServerMessage{std::move(snapshot.value())};
    }
    ByteReader in(bytes);
    const std::uint8_t type = in.U8();
    ServerMessage message;
    switch (type) {
        case kWelcome:
            message = ReadWelcome(in);
            break;
        case kRefused:
            message = Refused{in.String(kMaxReasonBytes, "reason")};
            break;
        case kEvents:
            message = ReadEvents(in);
            break;
        case kBye:
            message = Bye{in.String(kMaxReasonBytes, "reason")};
            break;
        default:
            if (auto error = UnknownType(in, type, "server message"))
                return *error;
    }
    // The readers above return a message even after a failed read, so it must not be used before
    // this.
    if (auto error = in.Finish())
        return *error;
    return message;
}

}  // namespace net
