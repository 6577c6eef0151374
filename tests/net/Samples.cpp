/*
 * Builds the fixed messages that the codec and delta tests encode. Many fields come from running
 * the dequantising functions on chosen integers, or from fractions that binary floats hold
 * exactly, so they already lie on the grid. ClientSamples and ServerSamples assemble the messages,
 * with SampleVehicle and SampleHeightmap filling the larger parts and OnGrid settling rotations.
 * Nothing is random, so repeated calls give equal values.
 */
#include "Samples.h"

#include <cmath>

#include "net/Quantise.h"

using namespace net;

glm::quat OnGrid(const glm::quat& rotation) {
    return DequantiseRotation(QuantiseRotation(rotation));
}

Heightmap SampleHeightmap(int resolution) {
    Heightmap map;
    map.resolution = static_cast<std::uint16_t>(resolution);
    map.size = {200.0f, 50.0f, 200.0f};
    for (int row = 0; row < resolution; ++row) {
        for (int column = 0; column < resolution; ++column) {
            // The bump is centred on row 5, column 9, where the sample is 1000 + 65 + 63 + 800 =
            // 1928. Rows are appended one after another, so a sample sits at row * resolution +
            // column.
            const double bump =
                800.0 * std::exp(-((row - 5) * (row - 5) + (column - 9) * (column - 9)) / 20.0);
            map.samples.push_back(
                static_cast<std::uint16_t>(1000 + 13 * row + 7 * column + std::lround(bump)));
        }
    }
    return map;
}

VehicleState SampleVehicle(std::uint16_t seat) {
    VehicleState v;
    v.seatId = seat;
    v.kind = static_cast<std::uint8_t>(seat % 3);
    // The offsets are multiples of 1/8, which floats hold exactly, and seat % 50 bounds x and z:
    // seat 255 stands at (26.25, 36.375, 170).
    v.position = {10.0f + (seat % 50) * 3.25f, 4.5f + seat * 0.125f, 180.0f - (seat % 50) * 2.0f};
    v.rotation =
        OnGrid(glm::angleAxis(0.3f * seat + 0.1f, glm::normalize(glm::vec3(0.1f, 1.0f, 0.05f * seat))));
    v.gunPitch = DequantiseAngle(static_cast<std::int16_t>(1000 + 37 * seat));
    // From seat 58 on the sum exceeds 32767 and the cast wraps modulo 65536: seat 255 gives
    // 212305, which becomes 15697. The result is still a 16-bit grid value.
    v.gunYaw = DequantiseAngle(static_cast<std::int16_t>(-20000 + 911 * seat));
    // The remainder keeps health a whole number from 0 to 100; seat 200 gives 1400 % 101 = 87.
    v.health = static_cast<float>(seat * 7 % 101);
    v.flags = static_cast<std::uint8_t>(kVehicleAlive | (seat % 2 ? kVehicleFiring : 0));
    return v;
}

std::vector<ClientMessage> ClientSamples() {
    Input input;
    input.sequence = 0x01020304;
    input.frames = {
        {{DequantiseSigned(127), DequantiseSigned(-127)},
         DequantiseSigned(5),
         DequantiseSigned(-64),
         DequantiseUnit(200),
         true},
        {{0.0f, DequantiseSigned(33)}, DequantiseSigned(-1), 0.0f, DequantiseUnit(255), false},
        {{DequantiseSigned(-90), 0.0f}, 1.0f, -1.0f, 0.0f, true},
    };
    return {
        Hello{kProtocolVersion, 1, "坦克手", "0123456789abcdef0123456789abcdef"},
        Hello{kProtocolVersion, -1, "", ""},
        ChooseKind{2},
        input,
        Input{7, {InputFrame{}}},
        Leave{},
    };
}

std::vector<ServerMessage> ServerSamples() {
    Welcome welcome;
    welcome.seatId = 17;
    welcome.team = 1;
    welcome.token = "t0k3n";
    welcome.serverTick = 123456;
    welcome.map = 2;
    welcome.settings = {40, {0, 2}, 2, 30, 900.5f, 0xDEADBEEF};
    welcome.heightmap = SampleHeightmap(17);
    welcome.trees = {
        {3, {DequantiseFraction(1), DequantiseFraction(65535)}, 1.5f, 0.75f, DequantiseAngle(-300)},
        {0, {0.0f, 0.0f}, 1.0f, 1.0f, 0.0f}};
    welcome.seats = {{17, 1, "我", 1, true}, {0, 0, "bot_0", 0, false}, {255, 1, "bot_19", 2, false}};

    Snapshot snapshot;
    snapshot.tick = 0xFFFFFF00;
    snapshot.ackSequence = 99;
    for (std::uint16_t seat : {0, 1, 7, 200, 255})
        snapshot.vehicles.push_back(SampleVehicle(seat));

    Events events;
    events.tick = 77;
    events.list = {
        ShellFired{0xABCDEF01, 4, 1, {12.5f, 30.0f, 199.0f}, {-511.5f, 0.015625f, 100.25f}},
        Explosion{0xABCDEF01, {-28.0f, 0.0f, kPositionMax}, 2},
        CraterPatch{62, 100, 2, 3, {0, 1, 65535, 5000, 4999, 12}},
        KillRow{3, 250, 1},
        KillRow{kNoSeat, 9, 0},
        Death{250},
        Spawn{250, 1, {100.0f, 20.5f, 3.0f}},
        Scores{{12, 7}, {{3, 5, 1}, {250, 0, 4}}},
        Plane{2, {100.0f, 60.0f, 100.0f}, {-8.0f, 0.0f, 12.5f}, {90.0f, 60.0f, 110.0f}},
        Crate{5, 1, CrateState::Taken, {50.0f, 10.0f, 70.0f}, 3},
        Crate{6, 0, CrateState::Dropped, {51.0f, 60.0f, 71.0f}, kNoSeat},
        SeatChange{3, "Mia", true},
        BattleEnd{1, EndReason::KillTarget},
        BattleEnd{-1, EndReason::TimeLimit},
    };

    // The default Snapshot and Events add the cases with empty lists.
    return {welcome, Refused{"房间已满"}, snapshot, Snapshot{}, events, Events{}, Bye{"server stopping"}};
}
