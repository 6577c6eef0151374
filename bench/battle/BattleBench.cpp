// The runner's 20-vehicle robot battle: game seconds per wall-clock second, and the share of the
// frame time the physics system's fixed step takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "BattleSim.h"

namespace {

using Clock = std::chrono::steady_clock;

// Adds up the wall time between its two hooks, which sit right before and right after the
// physics system in the world's system list.
struct StepTimer {
    Clock::time_point begin;
    double seconds = 0.0;
};

class StepStart : public EngineSystem {
public:
    explicit StepStart(StepTimer& t) : t_(t) {}
    void FixedStep(World&, float) override { t_.begin = Clock::now(); }

private:
    StepTimer& t_;
};

class StepEnd : public EngineSystem {
public:
    explicit StepEnd(StepTimer& t) : t_(t) {}
    void FixedStep(World&, float) override {
        t_.seconds += std::chrono::duration<double>(Clock::now() - t_.begin).count();
    }

private:
    StepTimer& t_;
};

constexpr float kGameSeconds = 120.0f;
double gRealtimeFactor = 0.0;
double gPhysicsShare = 0.0;

void BM_Battle20(benchmark::State& state) {
    double game = 0.0, wall = 0.0, physics = 0.0;
    for (auto _ : state) {
        SimOptions options;
        options.seed = 1;
        options.timeLimit = kGameSeconds;
        BattleSim sim(options);
        StepTimer timer;
        StepStart start(timer);
        StepEnd end(timer);
        World& world = sim.world();
        // Put the two hooks around the physics system.
        world.RemoveSystem(&sim.physics());
        world.AddSystem(&start);
        world.AddSystem(&sim.physics());
        world.AddSystem(&end);
        const double before = world.clock().time;
        const auto t0 = Clock::now();
        while (sim.Step()) {
        }
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        game += world.clock().time - before;
        physics += timer.seconds;
        world.RemoveSystem(&start);
        world.RemoveSystem(&end);
    }
    gRealtimeFactor = game / wall;
    gPhysicsShare = physics / wall;
    state.counters["realtime_factor"] = gRealtimeFactor;
    state.counters["physics_share"] = gPhysicsShare;
}
BENCHMARK(BM_Battle20)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("battle.realtime_factor_20: %.1f\n", gRealtimeFactor);
    std::printf("battle.bullet_share: %.3f\n", gPhysicsShare);
    return 0;
}
