/*
 * Writes and reads one vehicle's wire form, either as a whole body or as just the fields named by
 * a change mask. Fields carry no tags, so each writer and its reader must keep the same order and
 * widths. The seat id is not included; the snapshot coders handle it. Readers return nothing on
 * failure but mark the ByteReader, which their callers must check.
 */
#include "net/SnapshotFormat.h"

#include "net/Protocol.h"
#include "net/Quantise.h"

namespace net::snapshot {
namespace {

// The low two bits are the kind and the upper six the flags: byte 13 is kind 1 with flags 3. Two
// bits can also hold 3, which is no kind and fails.
void ReadKindFlags(ByteReader& in, WireVehicle& v) {
    const std::uint8_t byte = in.U8();
    v.kind = byte & 3;
    v.flags = byte >> 2;
    in.Check(v.kind < kKindCount, "vehicle kind");
}

void ReadRotation(ByteReader& in, WireVehicle& v) {
    v.rotation = in.U32();
    in.Check(IsQuantisedRotation(v.rotation), "rotation");
}

// A wrapping 16-bit change, never zero (an unchanged field has no bit).
std::uint16_t ReadStep(ByteReader& in, std::uint16_t old, const char* what) {
    const std::int32_t step = in.SignedVarint(what);
    // Without the range check, steps 65536 apart would mean the same change, and 65536 itself
    // would change nothing.
    if (!in.Check(step != 0 && step >= -32768 && step <= 32767, what))
        return old;
    return static_cast<std::uint16_t>(old + step);
}

void WriteStep(ByteWriter& out, std::uint16_t old, std::uint16_t now) {
    // The difference wraps at 16 bits, taking the short way round: from 65535 to 2 is a step of 3,
    // and the reader's 65535 + 3 wraps back to 2. A gun angle crossing half a turn therefore stays
    // a small step.
    out.SignedVarint(static_cast<std::int16_t>(static_cast<std::uint16_t>(now - old)));
}

}  // namespace

void WriteBody(ByteWriter& out, const WireVehicle& v) {
    out.U8(KindFlags(v));
    for (std::uint16_t axis : v.position)
        out.U16(axis);
    out.U32(v.rotation);
    out.I16(v.gunPitch);
    out.I16(v.gunYaw);
    out.U8(v.health);
}

void ReadBody(ByteReader& in, WireVehicle& v) {
    ReadKindFlags(in, v);
    for (std::uint16_t& axis : v.position)
        axis = in.U16();
    ReadRotation(in, v);
    v.gunPitch = in.I16();
    v.gunYaw = in.I16();
    v.health = in.U8();
}

// Compares quantised values, so movement too small to alter a code sets no bit. An empty mask lets
// the encoder leave the vehicle out.
std::uint8_t Changed(const WireVehicle& old, const WireVehicle& now) {
    std::uint8_t mask = 0;
    for (int i = 0; i < 3; ++i) {
        // The three axes use consecutive bits from kPositionX up, which WriteChange and ReadChange
        // count on too.
        if (old.position[i] != now.position[i])
            mask |= static_cast<std::uint8_t>(kPositionX << i);
    }
    if (old.rotation != now.rotation)
        mask |= kRotation;
    if (old.gunPitch != now.gunPitch)
        mask |= kGunPitch;
    if (old.gunYaw != now.gunYaw)
        mask |= kGunYaw;
    if (old.health != now.health)
        mask |= kHealth;
    if (KindFlags(old) != KindFlags(now))
        mask |= kKindFlags;
    return mask;
}

void WriteChange(ByteWriter& out, const WireVehicle& old, const WireVehicle& now, std::uint8_t mask) {
    for (int i = 0; i < 3; ++i) {
        if (mask & (kPositionX << i))
            WriteStep(out, old.position[i], now.position[i]);
    }
    // Sent whole, because the packed bits of two nearby rotations can differ widely, for example
    // when the largest component changes.
    if (mask & kRotation)
        out.U32(now.rotation);
    if (mask & kGunPitch)
        WriteStep(out, static_cast<std::uint16_t>(old.gunPitch), static_cast<std::uint16_t>(now.gunPitch));
    if (mask & kGunYaw)
        WriteStep(out, static_cast<std::uint16_t>(old.gunYaw), static_cast<std::uint16_t>(now.gunYaw));
    if (mask & kHealth)
        out.U8(now.health);
    if (mask & kKindFlags)
        out.U8(KindFlags(now));
}

void ReadChange(ByteReader& in, WireVehicle& v, std::uint8_t mask) {
    // v is overwritten in place, so the old values are kept for the steps and for the checks that
    // a field really changed.
    const WireVehicle old = v;
    for (int i = 0; i < 3; ++i) {
        if (mask & (kPositionX << i))
            v.position[i] = ReadStep(in, old.position[i], "position change");
    }
    if (mask & kRotation) {
        ReadRotation(in, v);
        // A bit set for an unchanged field is refused, as Changed would not have set it.
        in.Check(v.rotation != old.rotation, "rotation change");
    }
    if (mask & kGunPitch)
        v.gunPitch =
            static_cast<std::int16_t>(ReadStep(in, static_cast<std::uint16_t>(old.gunPitch), "gun change"));
    if (mask & kGunYaw)
        v.gunYaw =
            static_cast<std::int16_t>(ReadStep(in, static_cast<std::uint16_t>(old.gunYaw), "gun change"));
    if (mask & kHealth) {
        v.health = in.U8();
        in.Check(v.health != old.health, "health change");
    }
    if (mask & kKindFlags) {
        ReadKindFlags(in, v);
        // Compared as one byte, since kind and flags share a single mask bit.
        in.Check(KindFlags(v) != KindFlags(old), "kind and flags change");
    }
}

}  // namespace net::snapshot
