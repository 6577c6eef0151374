// What a crater costs next to rebuilding everything the terrain's derived data (its collider and
// its render mesh), and what building the tile costs next to the noise it is made of. Both ratios
// come from one run of this program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <libnoise/module/perlin.h>

#include "battle/DataManager.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TerrainMeshData.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "terrain/TerrainChunk.h"
#include "terrain/TerrainUtil.h"

// Counts heap allocations, so the crater's figure shows how many it makes.
std::atomic<long> allocations{0};

[[gnu::noinline]] void* operator new(std::size_t bytes) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(bytes ? bytes : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kGrid = 128;
constexpr int kCraterLattice = 40;  // crater sites per side; their 3 × 3 windows never overlap

// The battle scene's pieces: the settings object, physics and tree models.
struct Battle {
    World world;
    Physics physics{world};
    SceneObject* chunkTemplate = nullptr;

    Battle() {
        world.CreateObject("DataManager")->AddComponent<DataManager>();
        chunkTemplate = world.CreateTemplate("TerrainChunk");
        auto* chunk = chunkTemplate->AddComponent<TerrainChunk>();
        chunk->layers.push_back({"grass", 1});
        for (int i = 0; i < 3; ++i)
            chunk->treesPrefab.emplace_back(world.CreateTemplate("Tree"));
        chunk->seed = 20240601;
    }

    // The tile, its collider built.
    Terrain* BuildTile() {
        world.Instantiate(*chunkTemplate);
        physics.SyncTransforms();
        return Terrain::activeTerrain();
    }

    // Boxes resting on the ground, so craters and rebuilds have contacts to refresh.
    void DropBoxes(const Terrain& terrain) {
        for (int i = 0; i < 24; ++i) {
            const glm::vec3 at{20.0f + (i % 6) * 30.0f, 0.0f, 20.0f + (i / 6) * 45.0f};
            SceneObject* box = world.CreateObject("Box");
            box->transform().SetPosition(at + glm::vec3(0, terrain.SampleHeight(at) + 1.0f, 0));
            box->AddComponent<BoxCollider>();
            box->AddComponent<Rigidbody>();
        }
        for (int i = 0; i < 100; ++i)
            world.Step(0.02f);
    }
};

void BM_Crater(benchmark::State& state) {
    Battle battle;
    Terrain* terrain = battle.BuildTile();
    battle.DropBoxes(*terrain);
    TerrainData& data = *terrain->terrainData;
    // The renderer's CPU mesh, kept up to date from its own record of changes.
    const std::shared_ptr<TerrainChanges> changes = data.Subscribe();
    TerrainMeshData mesh(terrain->terrainData);
    mesh.Rebuild();
    const Grid<float> original = TerrainUtil::GetHeightMap(*terrain);
    const float spacing = 200.0f / kCraterLattice;
    int site = 0;
    const long allocatedBefore = allocations.load();
    for (auto _ : state) {
        const glm::vec3 p{(site % kCraterLattice + 0.5f) * spacing, 0.0f,
                          (site / kCraterLattice + 0.5f) * spacing};
        // A cannon shell's crater, then the collider's and the mesh's updates of the rectangle it wrote.
        TerrainUtil::Sink(*terrain, p, 3, 3, true);
        TerrainUtil::Smooth(*terrain, p, 1, 3);
        data.SyncHeightmap();
        if (mesh.Refresh(changes->TakeHeights()).empty()) {
            state.SkipWithError("the crater reached no mesh vertex");
            break;
        }
        if (++site == kCraterLattice * kCraterLattice) {
            // Every site dug once: restore the ground so craters never leave the collider's bounds.
            state.PauseTiming();
            TerrainUtil::SetHeights(*terrain, original);
            battle.physics.SyncTransforms();
            mesh.Refresh(changes->TakeHeights());
            site = 0;
            state.ResumeTiming();
        }
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - allocatedBefore),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Crater);

void BM_FullRebuild(benchmark::State& state) {
    Battle battle;
    Terrain* terrain = battle.BuildTile();
    battle.DropBoxes(*terrain);
    TerrainData& data = *terrain->terrainData;
    const std::shared_ptr<TerrainChanges> changes = data.Subscribe();
    TerrainMeshData mesh(terrain->terrainData);
    for (auto _ : state) {
        // A change of structure makes every consumer of the terrain rebuild what it derived.
        data.SetSize(data.size());
        battle.physics.SyncTransforms();
        changes->TakeStructure();
        mesh.Rebuild();
        benchmark::DoNotOptimize(mesh.vertices().data());
    }
}
BENCHMARK(BM_FullRebuild);

void BM_TileBuild(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) {
        benchmark::DoNotOptimize(battle.BuildTile());
        state.PauseTiming();
        battle.world.DestroyImmediate(&Terrain::activeTerrain()->gameObject());
        for (TerrainChunk* chunk : battle.world.FindObjectsOfType<TerrainChunk>())
            battle.world.DestroyImmediate(&chunk->gameObject());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TileBuild)->Unit(benchmark::kMillisecond);

void BM_RawNoise(benchmark::State& state) {
    noise::module::Perlin perlin;
    perlin.SetFrequency(1.0);
    perlin.SetLacunarity(2.0);
    perlin.SetPersistence(0.5);
    perlin.SetOctaveCount(6);
    perlin.SetNoiseQuality(noise::QUALITY_STD);
    perlin.SetSeed(20240601);
    std::vector<float> grid(kGrid * kGrid);
    for (auto _ : state) {
        for (int i = 0; i < kGrid; ++i) {
            for (int j = 0; j < kGrid; ++j) {
                grid[i * kGrid + j] =
                    static_cast<float>(perlin.GetValue(j / 127.0, 0.0, i / 127.0) * 0.5 + 0.5);
            }
        }
        benchmark::DoNotOptimize(grid.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawNoise)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration, so the figures can be printed at the end.
class TimeCollector : public benchmark::ConsoleReporter {
public:
    // Without colour codes, so the figure lines start at the line's beginning for the scripts' grep.
    TimeCollector() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                nanos[run.benchmark_name()] =
                    run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            }
        }
    }
    std::map<std::string, double> nanos;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    auto& t = collector.nanos;
    if (t.count("BM_Crater") && t.count("BM_FullRebuild")) {
        std::printf("terrain.crater_us: %.3f\n", t["BM_Crater"] / 1e3);
        std::printf("terrain.full_rebuild_us: %.3f\n", t["BM_FullRebuild"] / 1e3);
        std::printf("terrain.crater_vs_full_rebuild_ratio: %.2f\n", t["BM_FullRebuild"] / t["BM_Crater"]);
    }
    if (t.count("BM_TileBuild") && t.count("BM_RawNoise")) {
        std::printf("terrain.tile_build_ms: %.3f\n", t["BM_TileBuild"] / 1e6);
        std::printf("terrain.raw_noise_ms: %.3f\n", t["BM_RawNoise"] / 1e6);
        std::printf("terrain.tile_vs_raw_noise_ratio: %.3f\n", t["BM_TileBuild"] / t["BM_RawNoise"]);
    }
    return 0;
}
