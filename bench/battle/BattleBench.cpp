// The runner's 20-vehicle robot battle on one thread: game seconds per wall-clock second, and the
// share of the whole frame time spent inside Bullet's own step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "BattleSim.h"
#include "platform/physics/Physics.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kGameSeconds = 120.0f;
double gRealtimeFactor = 0.0;
double gBulletShare = 0.0;

void BM_Battle20(benchmark::State& state) {
    double game = 0.0, wall = 0.0, bullet = 0.0;
    for (auto _ : state) {
        SimOptions options;
        options.seed = 1;
        options.timeLimit = kGameSeconds;
        BattleSim sim(options);
        World& world = sim.world();
        const double gameBefore = world.clock().time;
        const double bulletBefore = sim.physics().bulletStepSeconds();
        const auto t0 = Clock::now();
        while (sim.Step()) {
        }
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        game += world.clock().time - gameBefore;
        bullet += sim.physics().bulletStepSeconds() - bulletBefore;
    }
    gRealtimeFactor = game / wall;
    gBulletShare = bullet / wall;
    state.counters["realtime_factor"] = gRealtimeFactor;
    state.counters["bullet_share"] = gBulletShare;
}
BENCHMARK(BM_Battle20)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("battle.realtime_factor_20: %.1f\n", gRealtimeFactor);
    std::printf("battle.bullet_share: %.3f\n", gBulletShare);
    return 0;
}
