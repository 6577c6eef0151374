// Other vehicles drawn between snapshots: where they are between two, past the newest, and
// when they must not be drawn at all.
#include <gtest/gtest.h>

#include "net/client/InterpolationBuffer.h"

namespace {

net::VehicleState At(std::uint16_t seat, glm::vec3 p) {
    net::VehicleState v;
    v.seatId = seat;
    v.position = p;
    v.flags = net::kVehicleAlive;
    return v;
}

net::Snapshot Snap(std::uint32_t tick, std::vector<net::VehicleState> vehicles) {
    net::Snapshot s;
    s.tick = tick;
    s.vehicles = std::move(vehicles);
    return s;
}

TEST(InterpolationBuffer, PositionsBetweenPastAndBeforeTheSnapshots) {
    net::InterpolationBuffer buffer;
    // Seat 2 moves +x one unit a snapshot (6 ticks); listed out of seat order on purpose.
    buffer.Push(Snap(600, {At(2, {10, 0, 0}), At(1, {0, 5, 0})}), 0.0);
    buffer.Push(Snap(606, {At(1, {0, 5, 0}), At(2, {11, 0, 0})}), 0.05);
    const struct {
        double tick;
        float x;
    } cases[] = {
        {590.0, 10.0f},  // before the oldest: the oldest
        {600.0, 10.0f}, {603.0, 10.5f}, {605.0, 10.0f + 5.0f / 6.0f}, {606.0, 11.0f},  // the newest
        {612.0, 12.0f},  // extrapolated a snapshot on
        {636.0, 16.0f},  // extrapolation stops 30 ticks on
        {900.0, 16.0f},
    };
    for (const auto& c : cases) {
        const auto view = buffer.At(c.tick);
        ASSERT_EQ(view.size(), 2u) << c.tick;
        EXPECT_EQ(view[0].seatId, 1);
        EXPECT_EQ(view[1].seatId, 2);
        EXPECT_NEAR(view[1].position.x, c.x, 1e-4f) << c.tick;
        EXPECT_NEAR(view[0].position.y, 5.0f, 1e-6f);
    }
}

TEST(InterpolationBuffer, TheDeadAndTheRebornAreNotDrawnBetweenSnapshots) {
    net::InterpolationBuffer buffer;
    buffer.Push(Snap(100, {At(1, {0, 0, 0}), At(2, {50, 0, 0}), At(3, {20, 0, 0})}), 0.0);
    // Seat 1 died; seat 2 was reborn far away; seat 4 appeared.
    buffer.Push(Snap(106, {At(2, {150, 0, 0}), At(3, {21, 0, 0}), At(4, {70, 0, 0})}), 0.05);
    auto view = buffer.At(103.0);
    ASSERT_EQ(view.size(), 1u);
    EXPECT_EQ(view[0].seatId, 3);
    view = buffer.At(106.0);
    ASSERT_EQ(view.size(), 3u);
    EXPECT_EQ(view[0].position.x, 150.0f);
    // Extrapolation leaves the reborn one where it was placed.
    view = buffer.At(112.0);
    ASSERT_EQ(view.size(), 3u);
    EXPECT_EQ(view[0].position.x, 150.0f);
    EXPECT_NEAR(view[1].position.x, 22.0f, 1e-4f);
}

TEST(InterpolationBuffer, ClockFollowsTheLeastDelayedSnapshotAndIgnoresOldOnes) {
    net::InterpolationBuffer buffer;
    buffer.Push(Snap(1200, {}), 100.0);  // server second 10 seen at client second 100
    EXPECT_NEAR(buffer.ServerTickAt(100.5), 1260.0, 1e-6);
    EXPECT_NEAR(buffer.ViewTickAt(100.5), 1260.0 - net::InterpolationBuffer::kDelayTicks, 1e-6);
    // A snapshot that came faster moves the clock at once...
    buffer.Push(Snap(1206, {}), 100.02);
    EXPECT_NEAR(buffer.ServerTickAt(100.02), 1206.0, 1e-6);
    // ... a late one only a little.
    buffer.Push(Snap(1212, {}), 100.2);
    EXPECT_GT(buffer.ServerTickAt(100.2), 1212.0 + 0.9 * (0.13 * 120.0));
    // An older or repeated tick changes nothing.
    buffer.Push(Snap(1206, {At(1, {1, 1, 1})}), 100.3);
    EXPECT_EQ(buffer.NewestTick(), 1212u);
    EXPECT_TRUE(buffer.At(1206.0).empty());
}

}  // namespace
