// What the protocol's messages weigh in a real battle: the welcome a player joins with (the
// generated 128 × 128 battle terrain, its trees and 40 seats) and the snapshots of a 40-vehicle
// robot battle sampled 20 times a game second, each coded in full and as the change from the one
// before, and what coding and decoding that stream costs. Sizes are a message's bytes as the
// codec makes them, before WebSocket framing; kB are 1000 bytes.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "BattleSim.h"
#include "net/Codec.h"
#include "net/HeightmapCodec.h"
#include "net/SnapshotDecoder.h"
#include "net/SnapshotEncoder.h"
#include "net/TerrainSamples.h"
#include "platform/core/Transform.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "vehicles/Car.h"

namespace {

constexpr int kVehicles = 40;
constexpr float kWarmUpSeconds = 10.0f;
constexpr float kSampledSeconds = 60.0f;
// Simulation steps between two samples: at 20 snapshots a second, 120 / 20 = 6. The division drops
// any remainder, so the rate has to divide 120; a rate of 50 would give 2 steps and in truth
// sample 60 times a second.
constexpr int kFramesPerSnapshot = 120 / net::kSnapshotsPerSecond;

// Seat ids by team and name: a vehicle is made anew at every rebirth, and above 20 vehicles both
// teams have a bot_10.
class Seats {
public:
    // Ids follow the order of first sight: the first new key gets 0, the fortieth 39. The map's
    // size is read before the insertion, and for a known key the stored id is returned unchanged.
    std::uint16_t Of(const Car& car) {
        const auto key = std::make_pair(car.GetTeamId(), car.GetNickname());
        return ids_.try_emplace(key, static_cast<std::uint16_t>(ids_.size())).first->second;
    }

private:
    std::map<std::pair<int, std::string>, std::uint16_t> ids_;
};

// The seats object has to be the one later given to BuildSnapshot, so that a vehicle carries the
// same id in the welcome and in the stream.
net::Welcome BuildWelcome(const TerrainData& terrain, World& world, Seats& seats) {
    net::Welcome w;
    w.seatId = 0;
    w.team = 0;
    w.token = "0123456789abcdef0123456789abcdef";
    w.serverTick = 1200;
    w.settings = {kVehicles, {0, 1, 2}, 1, 30, 900.0f, 1};
    const int n = terrain.heightmapResolution();
    // The heights are n x n floats, viewed without a copy. The cast comes before the second factor
    // so that the product is formed in size_t.
    w.heightmap = net::HeightmapFromNormalised(
        std::span(terrain.heightData(), static_cast<std::size_t>(n) * n), n, terrain.size());
    for (const TreeInstance& tree : terrain.treeInstances()) {
        // Only x and z are sent; the tree's height above the ground plane is left out.
        w.trees.push_back({static_cast<std::uint8_t>(tree.prototypeIndex),
                           {tree.position.x, tree.position.z},
                           tree.widthScale,
                           tree.heightScale,
                           tree.rotation});
    }
    for (const Car* car : world.FindObjectsOfType<Car>()) {
        // Team 0 stays 0 and every other team becomes 1. Unlike the snapshot, this list does not
        // ask whether a car is alive.
        w.seats.push_back({seats.Of(*car), static_cast<std::uint8_t>(car->GetTeamId() == 0 ? 0 : 1),
                           car->GetNickname().substr(0, net::kMaxNameBytes),
                           static_cast<std::uint8_t>(car->type), false});
    }
    return w;
}

// Reads the world as it stands after the latest step, so it must be called between steps.
net::Snapshot BuildSnapshot(std::uint32_t tick, World& world, Seats& seats) {
    net::Snapshot s{tick, tick / 4, {}};
    for (const Car* car : world.FindObjectsOfType<Car>()) {
        // The dead are left out, so the number of vehicles, and with it the message size, changes
        // during the battle.
        if (!car->IsAlive())
            continue;
        net::VehicleState v;
        v.seatId = seats.Of(*car);
        v.kind = static_cast<std::uint8_t>(car->type);
        v.position = car->transform().position();
        v.rotation = car->transform().rotation();
        // A car without a gun keeps the state's default angles. The Euler angles are in degrees
        // and the message takes radians.
        if (car->gun) {
            const glm::vec3 euler = car->gun->localEulerAngles();
            v.gunPitch = glm::radians(euler.x);
            v.gunYaw = glm::radians(euler.y);
        }
        v.health = car->GetHealth();
        v.flags = net::kVehicleAlive;
        s.vehicles.push_back(v);
    }
    return s;
}

// Each message and event as the codec makes it, for the protocol's byte budget.
void PrintSizes() {
    // The labels state the lengths of the variable parts, so label and content must change
    // together: "player" is the 6-byte name.
    const std::vector<std::pair<const char*, net::ClientMessage>> client = {
        {"hello (6-byte name, 32-byte token)",
         net::Hello{net::kProtocolVersion, 0, "player", std::string(32, 't')}},
        {"choose kind", net::ChooseKind{1}},
        {"input (3 frames)", net::Input{1, std::vector<net::InputFrame>(3)}},
        {"leave", net::Leave{}},
    };
    for (const auto& [name, message] : client)
        std::printf("size %s: %zu bytes\n", name, net::Encode(message).size());
    // The four Chinese characters take three bytes each in UTF-8, which makes the 12 of the label.
    const std::vector<std::pair<const char*, net::ServerMessage>> server = {
        {"refused (12-byte reason)", net::Refused{"房间已满"}},
        {"bye (15-byte reason)", net::Bye{"server stopping"}},
        {"events (empty)", net::Events{}},
    };
    for (const auto& [name, message] : server)
        std::printf("size %s: %zu bytes\n", name, net::Encode(message).size());
    // An empty event list costs this much by itself. Subtracting it below leaves the event's own
    // bytes: a 20-byte message over a 6-byte empty one would print 14. This holds while the
    // envelope is equally long with no event and with one.
    const std::size_t header = net::Encode(net::Events{}).size();
    const std::vector<std::pair<const char*, net::Event>> events = {
        {"shell fired", net::ShellFired{}},
        {"explosion", net::Explosion{}},
        {"crater patch 5 x 5", net::CraterPatch{10, 10, 5, 5, std::vector<std::uint16_t>(25)}},
        {"kill row", net::KillRow{}},
        {"death", net::Death{}},
        {"spawn", net::Spawn{}},
        {"scores (2 seats)", net::Scores{{0, 0}, std::vector<net::SeatScore>(2)}},
        {"plane", net::Plane{}},
        {"crate", net::Crate{}},
        {"seat change (6-byte name)", net::SeatChange{0, "player", true}},
        {"battle end", net::BattleEnd{}},
    };
    for (const auto& [name, event] : events)
        std::printf("size event %s: %zu bytes\n", name, net::Encode(net::Events{0, {event}}).size() - header);
}

// Averages over the stream for one snapshot, not totals.
struct Cost {
    double encodeMicros, decodeMicros;
};

// Microseconds per snapshot to code the stream as deltas and to decode it, the best of five
// passes (this machine is shared; the best pass is the one least disturbed).
Cost TimeStream(const std::vector<net::Snapshot>& snapshots) {
    using Clock = std::chrono::steady_clock;
    // Start values far above a real time, so the first pass replaces them.
    Cost best{1e9, 1e9};
    std::vector<std::vector<std::uint8_t>> coded(snapshots.size());
    for (int pass = 0; pass < 5; ++pass) {
        // Each pass needs a new encoder, and below a new decoder. One kept from the last pass
        // would code the first snapshot against the end of the battle, and the passes would not do
        // the same work.
        net::SnapshotEncoder encoder;
        const auto t0 = Clock::now();
        for (std::size_t i = 0; i < snapshots.size(); ++i)
            coded[i] = encoder.Encode(snapshots[i]);
        const auto t1 = Clock::now();
        net::SnapshotDecoder decoder;
        // Summing the vehicles gives the decoded data a use, so the work cannot be optimised away.
        std::size_t vehicles = 0;
        for (const auto& bytes : coded)
            vehicles += decoder.Decode(bytes).value().vehicles.size();
        const auto t2 = Clock::now();
        if (vehicles == 0)
            std::fprintf(stderr, "no vehicles decoded\n");
        const double n = static_cast<double>(snapshots.size());
        // The two minima are kept apart and may come from different passes.
        best.encodeMicros =
            std::min(best.encodeMicros, std::chrono::duration<double, std::micro>(t1 - t0).count() / n);
        best.decodeMicros =
            std::min(best.decodeMicros, std::chrono::duration<double, std::micro>(t2 - t1).count() / n);
    }
    return best;
}

// The list must not be empty, or this divides zero by zero. The size_t start value makes the sum
// run in that type, not in int.
double Mean(const std::vector<std::size_t>& sizes) {
    return static_cast<double>(std::accumulate(sizes.begin(), sizes.end(), std::size_t{0})) /
           static_cast<double>(sizes.size());
}

// Takes a copy, so sorting leaves the caller's order alone. The index is rounded down: for 1200
// sizes and p = 0.99, 0.99 x 1199 = 1187.01 gives element 1187. An empty list would make size() -
// 1 wrap round.
std::size_t Percentile(std::vector<std::size_t> sizes, double p) {
    std::sort(sizes.begin(), sizes.end());
    return sizes[static_cast<std::size_t>(p * static_cast<double>(sizes.size() - 1))];
}

}  // namespace

int main() {
    SimOptions options;
    options.players = kVehicles;
    options.seed = 7;
    // The player's seat is the fortieth: the autopilot drives a tank in it, as a person would.
    options.autopilot = 1;
    // 10 + 60 + 1 = 71 s, one more than is played here, so the time limit does not cut the
    // sampling short.
    options.timeLimit = kWarmUpSeconds + kSampledSeconds + 1.0f;
    BattleSim sim(options);
    std::uint32_t tick = 0;
    // Stops at tick 1200, or sooner if the battle ends; only successful steps are counted.
    while (tick < kWarmUpSeconds * 120 && sim.Step())
        ++tick;

    World& world = sim.world();
    const std::size_t cars = world.FindObjectsOfType<Car>().size();
    const Terrain* terrain = Terrain::activeTerrain();
    // The figures are named for 40 vehicles, so a battle with another number is refused.
    if (!terrain || cars != kVehicles) {
        std::fprintf(stderr, "no battle: terrain %s, %zu vehicles\n", terrain ? "found" : "missing", cars);
        return 1;
    }
    Seats seats;
    const net::Welcome welcome = BuildWelcome(*terrain->terrainData, world, seats);
    const std::size_t joinBytes = net::Encode(welcome).size();
    const std::size_t heightmapBytes = net::EncodeHeightmap(welcome.heightmap).size();

    net::SnapshotEncoder stream;
    std::vector<std::size_t> full, delta, vehicles;
    std::vector<net::Snapshot> stored;
    // The result is dropped on purpose: this gives the encoder its predecessor, so every size in
    // delta is that of a change.
    stream.Encode(BuildSnapshot(tick, world, seats));
    while (tick < (kWarmUpSeconds + kSampledSeconds) * 120 && sim.Step()) {
        // Samples fall on multiples of six steps: 1206, 1212 and so on to 8400, which is 1200
        // snapshots in a full run.
        if (++tick % kFramesPerSnapshot != 0)
            continue;
        const net::Snapshot snapshot = BuildSnapshot(tick, world, seats);
        full.push_back(net::Encode(snapshot).size());
        // The encoder remembers what it last coded, so each sample must pass through it once and
        // in order.
        delta.push_back(stream.Encode(snapshot).size());
        vehicles.push_back(snapshot.vehicles.size());
        // Kept so that the timing can run later without the simulation in between.
        stored.push_back(snapshot);
    }
    // The four lists grow together, so this one check covers each Mean and Percentile below.
    if (delta.empty()) {
        std::fprintf(stderr, "the battle ended before any snapshot\n");
        return 1;
    }

    std::printf("%zu snapshots over %.0f game s, %.1f living vehicles on average, %zu trees\n", delta.size(),
                world.clock().time, Mean(vehicles), welcome.trees.size());
    const Cost cost = TimeStream(stored);
    PrintSizes();
    std::printf("net.join_kb: %.2f\n", joinBytes / 1000.0);
    std::printf("net.heightmap_kb: %.2f\n", heightmapBytes / 1000.0);
    std::printf("net.snapshot_full_bytes_40: %.0f\n", Mean(full));
    std::printf("net.snapshot_delta_bytes_40: %.0f\n", Mean(delta));
    std::printf("net.snapshot_delta_p99_bytes_40: %zu\n", Percentile(delta, 0.99));
    // A mean of 500 bytes at 20 a second would print 10.00.
    std::printf("net.snapshot_delta_kbps_40: %.2f\n", Mean(delta) * net::kSnapshotsPerSecond / 1000.0);
    std::printf("net.snapshot_encode_us_40: %.2f\n", cost.encodeMicros);
    std::printf("net.snapshot_decode_us_40: %.2f\n", cost.decodeMicros);
    return 0;
}
