// The runner's robot battles on one thread: game seconds per wall-clock second with 20 vehicles,
// the share of the whole frame time spent inside Bullet's own step, and how the cost of a vehicle
// grows from 20 to 80 vehicles (milliseconds per game second per vehicle, 80 against 20, both
// measured here in the same run).
// The figures are summed over several battles, not one: 20-vehicle battles of seeds 1 to 4 and
// 80-vehicle battles of seeds 1 and 2, played interleaved (20, 80, 20, 20, 80, 20), so that a
// slow second of a shared machine moves them less and falls on both sides of the 80-against-20
// ratio. (Until now they came from two plays of the 20-vehicle battle of seed 1 and one of the
// 80-vehicle battle of seed 1.) --benchmark_filter=BM_Battle20 or BM_Battle80 plays one size.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "BattleSim.h"
#include "platform/physics/Physics.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kGameSeconds = 120.0f;

struct Cost {
    double game = 0.0, wall = 0.0, bullet = 0.0;
    // Milliseconds of wall-clock time per game second per vehicle.
    double PerVehicle(int vehicles) const { return wall * 1000.0 / game / vehicles; }
};
Cost gCost20, gCost80;

Cost Play(int vehicles, int seed) {
    SimOptions options;
    options.seed = static_cast<std::uint32_t>(seed);
    options.players = vehicles;
    options.timeLimit = kGameSeconds;
    BattleSim sim(options);
    World& world = sim.world();
    Cost c;
    const double gameBefore = world.clock().time;
    const double bulletBefore = sim.physics().bulletStepSeconds();
    const auto t0 = Clock::now();
    while (sim.Step()) {
    }
    c.wall = std::chrono::duration<double>(Clock::now() - t0).count();
    c.game = world.clock().time - gameBefore;
    c.bullet = sim.physics().bulletStepSeconds() - bulletBefore;
    return c;
}

void Add(Cost& total, const Cost& c) {
    total.game += c.game;
    total.wall += c.wall;
    total.bullet += c.bullet;
}

void Battle(benchmark::State& state, int vehicles, int seed) {
    Cost& total = vehicles == 20 ? gCost20 : gCost80;
    for (auto _ : state)
        Add(total, Play(vehicles, seed));
    if (vehicles == 20) {
        state.counters["realtime_factor"] = total.game / total.wall;
        state.counters["bullet_share"] = total.bullet / total.wall;
    } else {
        state.counters["ms_per_vehicle"] = total.PerVehicle(vehicles);
    }
}

void Register(int vehicles, int seed) {
    const std::string name = "BM_Battle" + std::to_string(vehicles) + "/seed:" + std::to_string(seed);
    benchmark::RegisterBenchmark(name.c_str(), Battle, vehicles, seed)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::array<std::pair<int, int>, 6> kBattles{
        {{20, 1}, {80, 1}, {20, 2}, {20, 3}, {80, 2}, {20, 4}}};
    for (const auto& [vehicles, seed] : kBattles)
        Register(vehicles, seed);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gCost20.game > 0.0) {
        std::printf("battle.realtime_factor_20: %.1f\n", gCost20.game / gCost20.wall);
        std::printf("battle.bullet_share: %.3f\n", gCost20.bullet / gCost20.wall);
    }
    if (gCost80.game > 0.0 && gCost20.game > 0.0)
        std::printf("battle.cost_per_vehicle_80_vs_20: %.2f\n",
                    gCost80.PerVehicle(80) / gCost20.PerVehicle(20));
    return 0;
}
