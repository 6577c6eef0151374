/*
 * Turns client messages into bytes and back, with one Write overload for each alternative of
 * ClientMessage and a switch on the type byte for the way in. The writers refuse bad values by
 * throwing through Require, while the readers record a fault in the shared ByteReader and carry on
 * with zeros. What a reader returns therefore counts only once Finish has found no fault, which
 * DecodeClient checks before it hands the message out. The field order in each writer and its
 * reader must match, since nothing on the wire names a field.
 */
#include <string>

#include "net/Codec.h"
#include "net/Quantise.h"
#include "net/Utf8.h"
#include "net/WireFormat.h"

namespace net {
namespace {

using namespace wire;

void WriteText(ByteWriter& out, const std::string& text, std::size_t maxBytes, const char* what) {
    Require(text.size() <= maxBytes && IsUtf8(text), what);
    out.String(text);
}

void Write(ByteWriter& out, const Hello& m) {
    Require(m.wantedTeam >= -1 && m.wantedTeam <= 1, "wanted team");
    out.U8(kHello);
    out.U16(m.version);
    out.I8(m.wantedTeam);
    WriteText(out, m.name, kMaxNameBytes, "name");
    WriteText(out, m.token, kMaxTokenBytes, "token");
}

void Write(ByteWriter& out, const ChooseKind& m) {
    out.U8(kChooseKind);
    WriteKind(out, m.kind);
}

void Write(ByteWriter& out, const Input& m) {
    // An empty input is refused here because ReadInput refuses a count of 0.
    Require(!m.frames.empty() && m.frames.size() <= kMaxInputFrames, "input frame count");
    out.U8(kInput);
    out.U32(m.sequence);
    out.U8(static_cast<std::uint8_t>(m.frames.size()));
    for (const InputFrame& f : m.frames) {
        out.I8(QuantiseSigned(f.stick.x));
        out.I8(QuantiseSigned(f.stick.y));
        out.I8(QuantiseSigned(f.turn));
        out.I8(QuantiseSigned(f.lift));
        out.U8(QuantiseUnit(f.power));
        out.U8(f.fire ? 1 : 0);
    }
}

void Write(ByteWriter& out, const Leave&) {
    out.U8(kLeave);
}

// -127 to 127: QuantiseSigned never makes -128.
float ReadSigned(ByteReader& in, const char* what) {
    const std::int8_t value = in.I8();
    in.Check(value != -128, what);
    return DequantiseSigned(value);
}

Hello ReadHello(ByteReader& in) {
    Hello m;
    m.version = ReadVersion(in, "hello");
    m.wantedTeam = in.I8();
    in.Check(m.wantedTeam >= -1 && m.wantedTeam <= 1, "wanted team");
    m.name = in.String(kMaxNameBytes, "name");
    m.token = in.String(kMaxTokenBytes, "token");
    return m;
}

Input ReadInput(ByteReader& in) {
    Input m;
    m.sequence = in.U32();
    const std::size_t count = in.U8();
    // Tested before the lower bound so that too many frames is reported as Oversized, not
    // BadValue.
    if (in.ok() && count > kMaxInputFrames)
        in.Fail(DecodeErrorKind::Oversized, std::to_string(count) + " input frames");
    in.Check(count >= 1, "input frame count");
    // Must come before the resize: from here on the count lies between 1 and kMaxInputFrames, so a
    // bad one never sizes the vector.
    if (!in.ok())
        return m;
    m.frames.resize(count);
    for (InputFrame& f : m.frames) {
        f.stick.x = ReadSigned(in, "stick");
        f.stick.y = ReadSigned(in, "stick");
        f.turn = ReadSigned(in, "turn");
        f.lift = ReadSigned(in, "lift");
        f.power = DequantiseUnit(in.U8());
        f.fire = in.Bool("fire");
    }
    return m;
}

}  // namespace

std::vector<std::uint8_t> Encode(const ClientMessage& message) {
    ByteWriter out;
    // The type held in the variant picks the Write overload, which puts its own type byte first.
    std::visit([&](const auto& m) { Write(out, m); }, message);
    return out.Take();
}

Decoded<ClientMessage> DecodeClient(std::span<const std::uint8_t> bytes) {
    if (auto error = Oversized(bytes, kMaxClientMessageBytes, "client message"))
        return *error;
    ByteReader in(bytes);
    const std::uint8_t type = in.U8();
    ClientMessage message;
    switch (type) {
        case kHello:
            message = ReadHello(in);
            break;
        case kChooseKind:
            message = ChooseKind{ReadKind(in)};
            break;
        case kInput:
            message = ReadInput(in);
            break;
        case kLeave:
            message = Leave{};
            break;
        default:
            if (auto error = UnknownType(in, type, "client message"))
                return *error;
    }
    // Catches a fault from any reader above as well as bytes left after the last field.
    if (auto error = in.Finish())
        return *error;
    return message;
}

}  // namespace net
