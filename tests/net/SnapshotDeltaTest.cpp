/*
 * Tests the stateful pair SnapshotEncoder and SnapshotDecoder. The encoder codes a snapshot
 * against the one it coded before, and the decoder needs that same snapshot as its baseline, so
 * both must see the stream in the same order. Baseline and Changed supply two hand-made states,
 * and the last test drives a long random stream. The stateless Encode and DecodeServer are the
 * yardstick for size and content, and Encode also supplies full snapshots that set a decoder's
 * baseline.
 */
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "Samples.h"
#include "net/Codec.h"
#include "net/Quantise.h"
#include "net/SnapshotDecoder.h"
#include "net/SnapshotEncoder.h"

using namespace net;

namespace {

// Ten vehicles whose index equals their seat, at tick 1000; Changed relies on that index when it
// erases one.
Snapshot Baseline() {
    Snapshot s{1000, 40, {}};
    for (std::uint16_t seat = 0; seat < 10; ++seat)
        s.vehicles.push_back(SampleVehicle(seat));
    return s;
}

// Seat 2 gone, seat 12 new, seat 5 unchanged, the rest changed one way or another.
Snapshot Changed() {
    Snapshot s = Baseline();
    s.tick = 1006;
    s.ackSequence = 43;
    s.vehicles.erase(s.vehicles.begin() + 2);
    for (VehicleState& v : s.vehicles) {
        switch (v.seatId) {
            case 0:
                // 0.25 is 64 steps of 1/256, so the moved position is still on the grid and can be
                // compared for equality.
                v.position.x += 0.25f;
                break;
            case 1:
                v.position += glm::vec3(-20.0f, 3.0f, 40.0f);
                break;
            case 3:
                v.rotation = OnGrid(glm::angleAxis(2.0f, glm::vec3(0, 1, 0)));
                break;
            case 4:
                v.gunPitch = -v.gunPitch;
                v.gunYaw = DequantiseAngle(12345);
                break;
            case 6:
                v.health = 3.0f;
                break;
            case 7:
                v.flags = 0;
                break;
            case 8:
                v.kind = static_cast<std::uint8_t>((v.kind + 1) % 3);
                break;
            case 9:
                v = SampleVehicle(9);
                v.position = {-28.0f, 0.0f, 200.0f};
                v.rotation = OnGrid(glm::angleAxis(-1.0f, glm::vec3(1, 0, 0)));
                v.gunPitch = 0.0f;
                v.health = 100.0f;
                v.flags = kVehicleFiring | kVehicleAlive | 0x20;
                break;
        }
    }
    // Index 5 puts seat 12 between seats 5 and 6, because seat 2 is already gone; the sort then
    // moves it to the end, giving 0, 1, 3 to 9, 12.
    s.vehicles.insert(s.vehicles.begin() + 5, SampleVehicle(12));
    std::sort(s.vehicles.begin(), s.vehicles.end(),
              [](const VehicleState& a, const VehicleState& b) { return a.seatId < b.seatId; });
    return s;
}

}  // namespace

TEST(SnapshotDeltaTest, ADeltaAgainstAChangedBaselineRebuildsTheSnapshot) {
    SnapshotEncoder encoder;
    SnapshotDecoder decoder;
    const Snapshot first = Baseline();
    const Snapshot second = Changed();
    // The encoder has no earlier snapshot here, so this one comes out in full, and the next is
    // coded against it.
    const auto full = encoder.Encode(first);
    const auto delta = encoder.Encode(second);
    ASSERT_EQ(decoder.Decode(full).value(), first);
    const auto decoded = decoder.Decode(delta);
    ASSERT_TRUE(decoded) << decoded.error().text;
    EXPECT_EQ(decoded.value(), second);
    EXPECT_LT(delta.size(), Encode(second).size());
    // Nothing changed at all: the header and two empty counts.
    Snapshot third = second;
    third.tick += 6;
    const auto same = encoder.Encode(third);
    EXPECT_LE(same.size(), 6u);
    EXPECT_EQ(decoder.Decode(same).value(), third);
}

TEST(SnapshotDeltaTest, ADeltaNeedsItsBaseline) {
    SnapshotEncoder encoder;
    encoder.Encode(Baseline());
    // The previous result is dropped on purpose: that call only gave the encoder its baseline, so
    // this one returns a delta that depends on seats 0 to 9.
    const auto delta = encoder.Encode(Changed());
    SnapshotDecoder fresh;
    const auto lost = fresh.Decode(delta);
    ASSERT_FALSE(lost);
    EXPECT_EQ(lost.error().kind, DecodeErrorKind::BadValue);
    EXPECT_FALSE(DecodeServer(delta)) << "no stream, no delta";

    // A delta read against another baseline is refused (seat 2 to remove is not there), and
    // the failure leaves the decoder's baseline for the right delta.
    SnapshotDecoder decoder;
    Snapshot other = Baseline();
    other.vehicles.erase(other.vehicles.begin() + 2);
    ASSERT_TRUE(decoder.Decode(Encode(other)));
    EXPECT_FALSE(decoder.Decode(delta));
    ASSERT_TRUE(decoder.Decode(Encode(Baseline())));
    std::vector<std::uint8_t> broken = delta;
    // Cut one byte short, the delta must fail without touching the baseline, or the intact delta
    // decoded next would not give Changed().
    broken.pop_back();
    EXPECT_FALSE(decoder.Decode(broken));
    const auto right = decoder.Decode(delta);
    ASSERT_TRUE(right) << right.error().text;
    EXPECT_EQ(right.value(), Changed());
}

TEST(SnapshotDeltaTest, AStreamThatGoesBackStartsAgainInFull) {
    SnapshotEncoder encoder;
    SnapshotDecoder fresh;
    encoder.Encode(Changed());
    Snapshot earlier = Baseline();
    // Tick 1000 follows tick 1006, so the encoder must not code against the later snapshot: a
    // decoder that has seen nothing has to be able to read the result.
    EXPECT_EQ(fresh.Decode(encoder.Encode(earlier)).value(), earlier);
    encoder.Reset();
    SnapshotDecoder another;
    EXPECT_EQ(another.Decode(encoder.Encode(earlier)).value(), earlier);
}

// A long random stream: vehicles move, die and come back; every delta decodes to what a full
// snapshot of the same state decodes to.
TEST(SnapshotDeltaTest, ARandomStreamStaysInStep) {
    // The fixed seed lets a failing frame number be reproduced on the next run.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> step(-0.6f, 0.6f);
    std::bernoulli_distribution rare(0.03);
    std::vector<VehicleState> all;
    std::vector<bool> alive;
    for (std::uint16_t seat = 0; seat < 40; ++seat) {
        all.push_back(SampleVehicle(static_cast<std::uint16_t>(seat * 6)));
        alive.push_back(true);
    }
    SnapshotEncoder encoder;
    SnapshotDecoder decoder;
    std::size_t deltaBytes = 0;
    std::size_t fullBytes = 0;
    Snapshot s;
    for (int frame = 0; frame < 400; ++frame) {
        s.tick += 6;
        s.ackSequence += static_cast<std::uint32_t>(frame % 3);
        s.vehicles.clear();
        for (std::size_t i = 0; i < all.size(); ++i) {
            VehicleState& v = all[i];
            if (rare(random))
                alive[i] = !alive[i];
            // Vehicles move even while they are left out, so one that comes back differs from the
            // state last sent.
            v.position += glm::vec3(step(random), step(random) * 0.1f, step(random));
            v.rotation = glm::normalize(v.rotation * glm::angleAxis(step(random) * 0.1f, glm::vec3(0, 1, 0)));
            v.gunPitch += step(random) * 0.01f;
            if (rare(random))
                v.health -= 10.0f;
            if (alive[i])
                s.vehicles.push_back(v);
        }
        const auto bytes = encoder.Encode(s);
        const auto full = Encode(s);
        deltaBytes += bytes.size();
        fullBytes += full.size();
        const auto decoded = decoder.Decode(bytes);
        ASSERT_TRUE(decoded) << "frame " << frame << ": " << decoded.error().text;
        // The moved values lie off the grid, so s itself cannot be expected back; both decoded
        // forms carry the same rounding and can be compared exactly.
        ASSERT_EQ(decoded.value(), std::get<Snapshot>(DecodeServer(full).value())) << "frame " << frame;
    }
    EXPECT_LT(deltaBytes, fullBytes * 3 / 4);
}
