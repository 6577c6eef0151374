/*
 * Feeds broken bytes to the decoders of client messages, server messages and snapshots, and checks
 * which kind of error comes back. The helpers write the wire format by hand through ByteWriter,
 * because Encode throws on values the decoder would refuse. Some sound messages are decoded first,
 * to show that the helpers themselves get through. Deltas go to a SnapshotDecoder that has already
 * taken a full snapshot, since they only mean something against it. The last two tests start from
 * message structs: one cuts their encodings short at every length, the other checks what Encode
 * refuses.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Samples.h"
#include "net/ByteWriter.h"
#include "net/Codec.h"
#include "net/HeightmapCodec.h"
#include "net/SnapshotDecoder.h"
#include "net/SnapshotEncoder.h"

using namespace net;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Case {
    const char* name;
    Bytes bytes;
    DecodeErrorKind kind;
};

Bytes Build(const std::function<void(ByteWriter&)>& write) {
    ByteWriter out;
    write(out);
    return out.Take();
}

// A client's hello, type 1. The strings go in as they are, so a name may be too long or not UTF-8.
Bytes HelloWith(std::uint16_t version, std::int8_t team, const std::string& name, const std::string& token) {
    return Build([&](ByteWriter& o) {
        o.U8(1);
        o.U16(version);
        o.I8(team);
        o.String(name);
        o.String(token);
    });
}

Bytes InputWith(int frames, std::int8_t stick, std::uint8_t fire) {
    return Build([&](ByteWriter& o) {
        o.U8(3);
        o.U32(1);
        o.U8(static_cast<std::uint8_t>(frames));
        for (int i = 0; i < frames; ++i) {
            for (std::int8_t axis : {stick, std::int8_t{0}, std::int8_t{0}, std::int8_t{0}})
                o.I8(axis);
            o.U8(128);
            o.U8(fire);
        }
    });
}

// The defaults make a welcome that decodes, so a test can change one field and know what was
// refused.
struct WelcomeFields {
    std::uint16_t version = kProtocolVersion;
    std::uint8_t map = 0;
    float timeLimit = 60.0f;
    std::vector<std::uint8_t> seats{0, 1};
};

Bytes WelcomeWith(const WelcomeFields& f) {
    const Bytes heightmap = EncodeHeightmap(SampleHeightmap(3));
    return Build([&](ByteWriter& o) {
        o.U8(1);
        o.U16(f.version);
        o.U8(0);  // seat
        o.U8(0);  // team
        o.String("");
        o.U32(0);
        o.U8(f.map);
        o.U16(2);
        o.U8(0);  // robot kinds
        o.U8(1);
        o.U16(10);
        o.F32(f.timeLimit);
        o.U32(0);
        o.Varint(static_cast<std::uint32_t>(heightmap.size()));
        o.Bytes(heightmap);
        o.Varint(0);  // trees
        o.Varint(static_cast<std::uint32_t>(f.seats.size()));
        for (std::uint8_t seat : f.seats) {
            o.U8(seat);
            o.U8(0);
            o.String("a");
            o.U8(0);
            o.U8(0);
        }
    });
}

// An events message of one event: its type byte and body.
Bytes EventWith(const std::function<void(ByteWriter&)>& body) {
    return Build([&](ByteWriter& o) {
        o.U8(4);
        o.U32(0);
        o.Varint(1);
        body(o);
    });
}

// Writes one row of as many samples as width says. A patch that is too wide is therefore not short
// of bytes as well, and gets Oversized, not Truncated.
Bytes CraterWith(std::uint16_t column, std::uint8_t width) {
    return EventWith([&](ByteWriter& o) {
        o.U8(3);
        o.U16(column);
        o.U16(0);
        o.U8(width);
        o.U8(1);
        for (int i = 0; i < width; ++i)
            o.U16(0);
    });
}

// A full snapshot of vehicles with these seats and, for each, a kind byte and a rotation.
Bytes FullWith(const std::vector<std::uint8_t>& seats, std::uint8_t kindFlags, std::uint32_t rotation) {
    return Build([&](ByteWriter& o) {
        o.U8(3);
        o.U8(0);
        o.U32(0);
        o.U32(0);
        o.Varint(static_cast<std::uint32_t>(seats.size()));
        // Seats are written in the order given, so a test can hand in {2, 1}; the decoder wants
        // them rising.
        for (std::uint8_t seat : seats) {
            o.U8(seat);
            o.U8(kindFlags);
            o.U16(8000);  // x: the most a varint holds, added to it, passes 32 bits
            o.U16(0);
            o.U16(0);
            o.U32(rotation);
            o.I16(0);
            o.I16(0);
            o.U8(1);
        }
    });
}

// The top two bits name the largest component, which is left out, and the other three take ten
// bits each, where 511 stands for zero.
const std::uint32_t kIdentity = 3u << 30 | 511u << 20 | 511u << 10 | 511u;

Bytes Reason(std::uint8_t type, std::size_t bytes) {
    return Build([&](ByteWriter& o) {
        o.U8(type);
        o.String(std::string(bytes, 'x'));
    });
}

void Expect(const Case& c, const DecodeError& error) {
    EXPECT_EQ(error.kind, c.kind) << c.name << ": got " << Name(error.kind) << " (" << error.text << ")";
    EXPECT_FALSE(error.text.empty()) << c.name;
}

}  // namespace

// The row over 4 KB is filled with 4, the type of a leave message. By its content it would be a
// leave with bytes over, which is BadValue, so Oversized shows that the length is checked before
// the content is judged.
TEST(MalformedTest, ClientMessagesOfEveryBadShapeAreRefused) {
    // The three bad names fail in different ways: C3 28 has a lead byte with no continuation byte
    // after it, C0 AF spells '/' in two bytes where one is enough, and ED A0 80 is U+D800, half of
    // a UTF-16 pair and no character.
    const Case cases[] = {
        {"empty", {}, DecodeErrorKind::Truncated},
        {"type 0", {0}, DecodeErrorKind::UnknownType},
        {"type 5", {5}, DecodeErrorKind::UnknownType},
        {"type 255", {255, 1, 2}, DecodeErrorKind::UnknownType},
        {"hello of the next version", HelloWith(kProtocolVersion + 1, 0, "a", ""),
         DecodeErrorKind::WrongVersion},
        {"hello of version 0", HelloWith(0, 0, "a", ""), DecodeErrorKind::WrongVersion},
        {"name of 17 bytes", HelloWith(kProtocolVersion, 0, std::string(17, 'n'), ""),
         DecodeErrorKind::Oversized},
        {"token of 33 bytes", HelloWith(kProtocolVersion, 0, "", std::string(33, 't')),
         DecodeErrorKind::Oversized},
        {"name not UTF-8", HelloWith(kProtocolVersion, 0, "\xC3\x28", ""), DecodeErrorKind::BadValue},
        {"overlong UTF-8", HelloWith(kProtocolVersion, 0, "\xC0\xAF", ""), DecodeErrorKind::BadValue},
        {"UTF-16 surrogate", HelloWith(kProtocolVersion, 0, "\xED\xA0\x80", ""), DecodeErrorKind::BadValue},
        {"wanted team 2", HelloWith(kProtocolVersion, 2, "a", ""), DecodeErrorKind::BadValue},
        {"kind 3", {2, 3}, DecodeErrorKind::BadValue},
        {"input without frames", InputWith(0, 0, 0), DecodeErrorKind::BadValue},
        {"input of 4 frames", InputWith(4, 0, 0), DecodeErrorKind::Oversized},
        {"stick at -128", InputWith(1, -128, 0), DecodeErrorKind::BadValue},
        {"fire 2", InputWith(1, 0, 2), DecodeErrorKind::BadValue},
        {"leave with a byte over", {4, 0}, DecodeErrorKind::BadValue},
        {"a message over 4 KB", Bytes(kMaxClientMessageBytes + 1, 4), DecodeErrorKind::Oversized},
    };
    for (const Case& c : cases) {
        const auto decoded = DecodeClient(c.bytes);
        ASSERT_FALSE(decoded) << c.name;
        Expect(c, decoded.error());
    }
}

TEST(MalformedTest, ServerMessagesOfEveryBadShapeAreRefused) {
    WelcomeFields nextVersion;
    nextVersion.version = kProtocolVersion + 1;
    WelcomeFields badMap;
    badMap.map = kMapCount;
    WelcomeFields nanTime;
    nanTime.timeLimit = std::numeric_limits<float>::quiet_NaN();
    WelcomeFields twiceSeated;
    twiceSeated.seats = {4, 4};
    // If the helpers wrote something wrong, the rows below would be refused for that and prove
    // nothing. Column 256 is the last one of the largest map, 257 samples a side, so this crater
    // only just fits.
    ASSERT_TRUE(DecodeServer(WelcomeWith({}))) << "the builder's own welcome is sound";
    ASSERT_TRUE(DecodeServer(FullWith({1, 2}, 0, kIdentity)));
    ASSERT_TRUE(DecodeServer(CraterWith(256, 1)));

    // In the crater past the map, 257 - 2 = 255 and three samples cover columns 255 to 257, one
    // past the last. In the rotation off the grid, the lowest ten bits hold 1023, where 1022 is
    // the most.
    const Case cases[] = {
        {"empty", {}, DecodeErrorKind::Truncated},
        {"type 0", {0}, DecodeErrorKind::UnknownType},
        {"type 6", {6, 0}, DecodeErrorKind::UnknownType},
        {"welcome of the next version", WelcomeWith(nextVersion), DecodeErrorKind::WrongVersion},
        {"map past the last", WelcomeWith(badMap), DecodeErrorKind::BadValue},
        {"time limit NaN", WelcomeWith(nanTime), DecodeErrorKind::BadValue},
        {"a seat twice", WelcomeWith(twiceSeated), DecodeErrorKind::BadValue},
        {"reason of 129 bytes", Reason(2, kMaxReasonBytes + 1), DecodeErrorKind::Oversized},
        {"bye of 129 bytes", Reason(5, kMaxReasonBytes + 1), DecodeErrorKind::Oversized},
        {"event type 0", EventWith([](ByteWriter& o) { o.U8(0), o.U8(0); }), DecodeErrorKind::UnknownType},
        {"event type 12", EventWith([](ByteWriter& o) { o.U8(12), o.U8(0); }), DecodeErrorKind::UnknownType},
        {"1025 events", Build([](ByteWriter& o) {
             // No event follows the count. Oversized, not Truncated, shows that the count is held
             // against the limit before events are read.
             o.U8(4);
             o.U32(0);
             o.Varint(kMaxEventsPerMessage + 1);
         }),
         DecodeErrorKind::Oversized},
        {"events counted past the end", Build([](ByteWriter& o) {
             o.U8(4);
             o.U32(0);
             o.Varint(500);
             o.U8(5);
             o.U8(1);
         }),
         DecodeErrorKind::Truncated},
        {"a count in a longer form than it needs", Build([](ByteWriter& o) {
             // 0x80 says that another byte follows and 0x00 adds nothing, so this is a zero in two
             // bytes. Refusing it leaves one spelling for a number.
             o.U8(4);
             o.U32(0);
             o.U8(0x80);
             o.U8(0x00);
         }),
         DecodeErrorKind::BadValue},
        {"crater 65 samples wide", CraterWith(0, kMaxPatchSide + 1), DecodeErrorKind::Oversized},
        {"crater past the map", CraterWith(kMaxHeightmapResolution - 2, 3), DecodeErrorKind::BadValue},
        {"killer seat 300", EventWith([](ByteWriter& o) {
             // A vehicle's seat is one byte in a snapshot, but the killer's takes two here, so 300
             // fits the field and has to be refused by its value.
             o.U8(4);
             o.U16(300);
             o.U8(1);
             o.U8(0);
         }),
         DecodeErrorKind::BadValue},
        {"winner team 2", EventWith([](ByteWriter& o) {
             o.U8(11);
             o.I8(2);
             o.U8(0);
         }),
         DecodeErrorKind::BadValue},
        {"257 vehicles", Build([](ByteWriter& o) {
             // Seats are single bytes in rising order, so at most 256 vehicles can differ. As with
             // the events, the count alone is enough to refuse the message.
             o.U8(3);
             o.U8(0);
             o.U32(0);
             o.U32(0);
             o.Varint(kMaxVehicles + 1);
         }),
         DecodeErrorKind::Oversized},
        {"snapshot mode 2", Build([](ByteWriter& o) {
             o.U8(3);
             o.U8(2);
         }),
         DecodeErrorKind::BadValue},
        {"vehicles out of seat order", FullWith({2, 1}, 0, kIdentity), DecodeErrorKind::BadValue},
        {"vehicle kind 3", FullWith({1}, 3, kIdentity), DecodeErrorKind::BadValue},
        {"rotation off the grid", FullWith({1}, 0, 3u << 30 | 1023u), DecodeErrorKind::BadValue},
        {"a delta with no stream", Build([](ByteWriter& o) {
             // DecodeServer is given this message alone, with no earlier snapshot, so even an
             // empty delta has nothing to apply to.
             o.U8(3);
             o.U8(1);
             o.Varint(0);
             o.Varint(0);
             o.Varint(0);
             o.Varint(0);
         }),
         DecodeErrorKind::BadValue},
        {"a message over 512 KB", Bytes(kMaxServerMessageBytes + 1, 5), DecodeErrorKind::Oversized},
    };
    for (const Case& c : cases) {
        const auto decoded = DecodeServer(c.bytes);
        ASSERT_FALSE(decoded) << c.name;
        Expect(c, decoded.error());
    }
}

// Deltas that do not fit the baseline of seats 1, 2 and 3.
TEST(MalformedTest, DeltasThatDoNotFitTheirBaselineAreRefused) {
    // Builds a delta: the removed seats, then the changed ones, each as a seat byte, a byte of
    // field bits and the fields those bits name. The count is passed apart from the changes, so it
    // can promise more than the message holds.
    const auto delta = [](const std::vector<std::uint8_t>& removed,
                          const std::function<void(ByteWriter&)>& changes, int changed) {
        return Build([&](ByteWriter& o) {
            o.U8(3);
            o.U8(1);
            o.Varint(6);
            o.Varint(0);
            o.Varint(static_cast<std::uint32_t>(removed.size()));
            for (std::uint8_t seat : removed)
                o.U8(seat);
            o.Varint(static_cast<std::uint32_t>(changed));
            changes(o);
        });
    };
    const auto none = [](ByteWriter&) {};
    // Field bit 1 moves x by a signed difference and bit 64 sets the health. A change has to
    // change something, so no bits at all, a move of zero and a health of 1 over 1 are refused.
    // Seat 9 is not in the baseline, so nothing could fill in the fields its bits leave out.
    const Case cases[] = {
        {"removes a seat it does not have", delta({4}, none, 0), DecodeErrorKind::BadValue},
        {"removes out of order", delta({3, 1}, none, 0), DecodeErrorKind::BadValue},
        {"changes a removed seat",
         delta(
             {2}, [](ByteWriter& o) { o.U8(2), o.U8(1), o.SignedVarint(1); }, 1),
         DecodeErrorKind::BadValue},
        {"changes nothing",
         delta(
             {}, [](ByteWriter& o) { o.U8(1), o.U8(0), o.U8(0); }, 1),
         DecodeErrorKind::BadValue},
        {"moves by zero",
         delta(
             {}, [](ByteWriter& o) { o.U8(1), o.U8(1), o.SignedVarint(0); }, 1),
         DecodeErrorKind::BadValue},
        {"moves past 16 bits",
         delta(
             {}, [](ByteWriter& o) { o.U8(1), o.U8(1), o.SignedVarint(40000); }, 1),
         DecodeErrorKind::BadValue},
        {"moves by the most a varint holds",
         delta(
             {},
             [](ByteWriter& o) {
                 // Added to the baseline's x of 8000 this makes 2147491647, past the largest
                 // signed 32-bit number, so a sum kept in that type would overflow.
                 o.U8(1), o.U8(1), o.SignedVarint(std::numeric_limits<std::int32_t>::max());
             },
             1),
         DecodeErrorKind::BadValue},
        {"a new seat with part of its fields",
         delta(
             {}, [](ByteWriter& o) { o.U8(9), o.U8(1), o.SignedVarint(1); }, 1),
         DecodeErrorKind::BadValue},
        {"health 'changed' to what it was",
         delta(
             {}, [](ByteWriter& o) { o.U8(1), o.U8(64), o.U8(1); }, 1),
         DecodeErrorKind::BadValue},
        {"changes counted past the end", delta({}, none, 5), DecodeErrorKind::Truncated},
    };
    for (const Case& c : cases) {
        // The decoder holds on to what it has decoded, so each case gets a new one with the same
        // full snapshot as its baseline.
        SnapshotDecoder decoder;
        ASSERT_TRUE(decoder.Decode(FullWith({1, 2, 3}, 0, kIdentity)));
        const auto decoded = decoder.Decode(c.bytes);
        ASSERT_FALSE(decoded) << c.name;
        Expect(c, decoded.error());
    }
}

// Every message cut short anywhere is refused as truncated.
TEST(MalformedTest, EveryShortenedMessageIsTruncated) {
    for (const ClientMessage& message : ClientSamples()) {
        const Bytes bytes = Encode(message);
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            const auto decoded = DecodeClient(std::span(bytes).first(size));
            ASSERT_FALSE(decoded) << "kind " << message.index() << " cut at " << size;
            ASSERT_EQ(decoded.error().kind, DecodeErrorKind::Truncated) << decoded.error().text;
        }
    }
    for (const ServerMessage& message : ServerSamples()) {
        const Bytes bytes = Encode(message);
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            // A welcome cut inside its heightmap must be Truncated too, although the heightmap
            // codec alone calls a cut stream BadValue. The length written before the heightmap
            // lets the missing bytes show before the stream is unpacked.
            const auto decoded = DecodeServer(std::span(bytes).first(size));
            ASSERT_FALSE(decoded) << "kind " << message.index() << " cut at " << size;
            ASSERT_EQ(decoded.error().kind, DecodeErrorKind::Truncated) << decoded.error().text;
        }
    }
}

TEST(MalformedTest, MessagesTheDecoderWouldRefuseAreNotEncoded) {
    // Needs a welcome as the first sample; std::get throws on another kind of message.
    Welcome twice = std::get<Welcome>(ServerSamples().front());
    twice.seats.push_back(twice.seats.front());
    Snapshot sameSeat{1, 1, {SampleVehicle(3), SampleVehicle(3)}};
    Snapshot badFlags{1, 1, {SampleVehicle(3)}};
    badFlags.vehicles[0].flags = 0x40;
    const std::function<void()> encodes[] = {
        [] {
            Encode(Hello{kProtocolVersion, 0, std::string(17, 'n'), ""});
        },
        [] {
            Encode(Hello{kProtocolVersion, 0, "\xFF", ""});
        },
        [] { Encode(ChooseKind{3}); },
        [] {
            Encode(Input{1, {}});
        },
        [] {
            Encode(Input{1, std::vector<InputFrame>(4)});
        },
        [&] { Encode(twice); },
        [&] { Encode(sameSeat); },
        [&] { Encode(badFlags); },
        [] {
            // A snapshot gives a seat one byte, in which 256 would turn into 0.
            Encode(Snapshot{1, 1, {SampleVehicle(256)}});
        },
        [] {
            // Two by two samples need four values, and there are three.
            Encode(Events{1, {CraterPatch{0, 0, 2, 2, {1, 2, 3}}}});
        },
        [] {
            Encode(Events{1, {Death{kNoSeat}}});
        },
        [] {
            Encode(Events{1, std::vector<Event>(kMaxEventsPerMessage + 1, Death{1})});
        },
        [] { Encode(Refused{std::string(kMaxReasonBytes + 1, 'r')}); },
    };
    int index = 0;
    for (const auto& encode : encodes)
        EXPECT_THROW(encode(), std::invalid_argument) << "case " << index++;
}
