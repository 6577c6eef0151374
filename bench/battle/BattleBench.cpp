// The runner's robot battles on one thread: game seconds per wall-clock second with 20 vehicles,
// the share of the whole frame time spent inside Bullet's own step, and how the cost of a vehicle
// grows from 20 to 80 vehicles (milliseconds per game second per vehicle, 80 against 20).
// A round plays 20-vehicle battles of seeds 1 to 4 and 80-vehicle battles of seeds 1 and 2,
// interleaved (20, 80, 20, 20, 80, 20), and forms the three figures from its own battles. Three
// rounds are played and each figure printed is the median of its three rounds: this machine's
// speed swings by a fifth within a minute, and one slow stretch used to move a figure by as much.
// (Until now the figures came from one round; that form stays printed as `*_single`, from the
// first round.) --benchmark_filter=BM_Battle20 or BM_Battle80 plays one size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "BattleSim.h"
#include "platform/physics/Physics.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kGameSeconds = 120.0f;
constexpr int kRounds = 3;

struct Cost {
    double game = 0.0, wall = 0.0, bullet = 0.0;
    // Milliseconds of wall-clock time per game second per vehicle.
    double PerVehicle(int vehicles) const { return wall * 1000.0 / game / vehicles; }
};

struct Round {
    Cost at20, at80;
};
std::array<Round, kRounds> gRounds;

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

void Battle(benchmark::State& state, int round, int vehicles, int seed) {
    Cost& total = vehicles == 20 ? gRounds[round].at20 : gRounds[round].at80;
    for (auto _ : state)
        Add(total, Play(vehicles, seed));
    if (vehicles == 20) {
        state.counters["realtime_factor"] = total.game / total.wall;
        state.counters["bullet_share"] = total.bullet / total.wall;
    } else {
        state.counters["ms_per_vehicle"] = total.PerVehicle(vehicles);
    }
}

void Register(int round, int vehicles, int seed) {
    const std::string name = "BM_Battle" + std::to_string(vehicles) + "/seed:" + std::to_string(seed) +
                             "/round:" + std::to_string(round + 1);
    benchmark::RegisterBenchmark(name.c_str(), Battle, round, vehicles, seed)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
}

// A figure's value in each round that played the sizes it needs (all of them, unless filtered).
template <class Figure>
std::vector<double> PerRound(bool needs80, Figure figure) {
    std::vector<double> values;
    for (const Round& r : gRounds)
        if (r.at20.game > 0.0 && (!needs80 || r.at80.game > 0.0))
            values.push_back(figure(r));
    return values;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

void Print(const char* name, const char* format, const std::vector<double>& rounds) {
    if (rounds.empty())
        return;
    std::printf("%s: ", name);
    std::printf(format, Median(rounds));
    std::printf("\n%s rounds: ", name);
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        std::fputs(i ? ", " : "", stdout);
        std::printf(format, rounds[i]);
    }
    std::printf("\n%s_single: ", name);
    std::printf(format, rounds.front());
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::array<std::pair<int, int>, 6> kBattles{
        {{20, 1}, {80, 1}, {20, 2}, {20, 3}, {80, 2}, {20, 4}}};
    for (int round = 0; round < kRounds; ++round)
        for (const auto& [vehicles, seed] : kBattles)
            Register(round, vehicles, seed);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Print("battle.realtime_factor_20", "%.1f",
          PerRound(false, [](const Round& r) { return r.at20.game / r.at20.wall; }));
    Print("battle.bullet_share", "%.3f",
          PerRound(false, [](const Round& r) { return r.at20.bullet / r.at20.wall; }));
    Print("battle.cost_per_vehicle_80_vs_20", "%.2f",
          PerRound(true, [](const Round& r) { return r.at80.PerVehicle(80) / r.at20.PerVehicle(20); }));
    return 0;
}
