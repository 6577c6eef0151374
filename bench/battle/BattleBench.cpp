// The runner's robot battles on one thread: game seconds per wall-clock second with 20 vehicles,
// the share of the whole frame time spent inside Bullet's own step, and how the cost of a vehicle
// grows from 20 to 80 vehicles (milliseconds per game second per vehicle, 80 against 20, both
// measured here in the same run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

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

Cost Play(int vehicles) {
    SimOptions options;
    options.seed = 1;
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

void BM_Battle20(benchmark::State& state) {
    for (auto _ : state)
        Add(gCost20, Play(20));
    state.counters["realtime_factor"] = gCost20.game / gCost20.wall;
    state.counters["bullet_share"] = gCost20.bullet / gCost20.wall;
}
BENCHMARK(BM_Battle20)->Unit(benchmark::kSecond)->Iterations(2);

void BM_Battle80(benchmark::State& state) {
    for (auto _ : state)
        Add(gCost80, Play(80));
    state.counters["ms_per_vehicle"] = gCost80.PerVehicle(80);
}
BENCHMARK(BM_Battle80)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("battle.realtime_factor_20: %.1f\n", gCost20.game / gCost20.wall);
    std::printf("battle.bullet_share: %.3f\n", gCost20.bullet / gCost20.wall);
    if (gCost80.game > 0.0)
        std::printf("battle.cost_per_vehicle_80_vs_20: %.2f\n",
                    gCost80.PerVehicle(80) / gCost20.PerVehicle(20));
    return 0;
}
