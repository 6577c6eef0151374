// What making the game's sounds costs at start-up: the battle music and every effect, made
// from nothing as the first use of the sound registry makes them.
#include <benchmark/benchmark.h>

#include "FigureReporter.h"
#include "content/sounds/Effects.h"
#include "content/sounds/Music.h"

namespace {

void BM_Music(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Music::Bgm1());
}
BENCHMARK(BM_Music)->Unit(benchmark::kMillisecond);

void BM_Effects(benchmark::State& state) {
    for (auto _ : state)
        for (auto effect : {Effects::Click1, Effects::Click2, Effects::Switch, Effects::Win, Effects::Lose,
                            Effects::CannonOpenfire, Effects::CannonHit, Effects::BulletHit, Effects::Hit})
            benchmark::DoNotOptimize(effect());
}
BENCHMARK(BM_Effects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWithFigures(argc, argv,
                          {{"BM_Music", "sounds.music_ms", 1e6}, {"BM_Effects", "sounds.effects_ms", 1e6}});
}
