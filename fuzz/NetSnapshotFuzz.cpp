// A snapshot stream's decoder holding a baseline of eight vehicles: a snapshot it accepts,
// coded again against the same baseline, decodes to the same value; a refused one leaves the
// baseline as it was.
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "net/Codec.h"
#include "net/SnapshotDecoder.h"
#include "net/SnapshotEncoder.h"

namespace {

net::Snapshot Baseline() {
    net::Snapshot s{600, 30, {}};
    for (std::uint16_t seat = 0; seat < 16; seat += 2) {
        net::VehicleState v;
        v.seatId = seat;
        v.kind = static_cast<std::uint8_t>(seat % 3);
        v.position = {10.0f * seat, 5.0f, 200.0f - 10.0f * seat};
        v.rotation = glm::angleAxis(0.4f * seat, glm::vec3(0.0f, 1.0f, 0.0f));
        v.gunPitch = 0.1f * seat;
        v.health = 100.0f - seat;
        v.flags = net::kVehicleAlive;
        s.vehicles.push_back(v);
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const net::Snapshot baseline = Baseline();
    static const auto baselineBytes = net::Encode(baseline);
    net::SnapshotDecoder decoder;
    FUZZ_CHECK(decoder.Decode(baselineBytes));
    const auto decoded = decoder.Decode(std::span<const std::uint8_t>(data, size));
    if (!decoded) {
        // The baseline is intact: a snapshot with no change decodes to it.
        net::SnapshotEncoder encoder;
        encoder.Encode(baseline);
        const auto same = decoder.Decode(encoder.Encode(baseline));
        FUZZ_CHECK(same);
        net::SnapshotDecoder reference;
        FUZZ_CHECK(reference.Decode(baselineBytes).value() == same.value());
        return 0;
    }
    net::SnapshotEncoder encoder;
    net::SnapshotDecoder again;
    FUZZ_CHECK(again.Decode(encoder.Encode(baseline)));
    const auto twice = again.Decode(encoder.Encode(decoded.value()));
    FUZZ_CHECK(twice);
    FUZZ_CHECK(twice.value() == decoded.value());
    return 0;
}
