/*
 * Waking drives the whole build in one pass: fix the settings and noise source, fill a height
 * grid, store it in terrain data, spawn the scene object, then plant trees. Two sets of terrain
 * data come out of it: the live one, owned by the spawned terrain and open to later digging, and a
 * private copy of the starting heights. Depth queries subtract the first from the second, so they
 * work only after the build has run.
 */
#include "terrain/TerrainChunk.h"

#include <algorithm>
#include <limits>
#include <string>

#include "battle/DataManager.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "terrain/TerrainUtil.h"

namespace {
constexpr int kTreeCount = 50;
constexpr float kTreeBillboardDistance = 2000.0f;
}  // namespace

void TerrainChunk::Awake() {
    Test();
}

void TerrainChunk::Test() {
    // Built in place because the settings' const members rule out assignment. CreateTerrain
    // dereferences both this and the noise source, so both must be set before it is called.
    Settings.emplace(128, 128, 200, 50);
    // The test is whether a seed is present, not its value, so a seed of 0 still counts as set.
    // The leading :: reaches the class, which the member of the same name hides here.
    NoiseProvider = seed ? std::make_shared<::NoiseProvider>(*seed) : std::make_shared<::NoiseProvider>();
    x_ = 0;
    z_ = 0;
    CreateTerrain();
}

void TerrainChunk::CreateTerrain() {
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(Settings->HeightmapResolution);
    data->SetAlphamapResolution(Settings->AlphamapResolution);
    data->SetHeights(0, 0, GetHeightmap());
    const float length = static_cast<float>(Settings->Length);
    data->SetSize({length, static_cast<float>(Settings->Height), length});
    auto generated = std::make_shared<TerrainData>();
    generated->SetHeightmapResolution(Settings->HeightmapResolution);
    // Read back from the live data rather than generated again, so both start from the same stored
    // heights and an untouched point compares as equal.
    generated->SetHeights(0, 0,
                          data->GetHeights(0, 0, data->heightmapResolution(), data->heightmapResolution()));
    generated->SetSize(data->size());
    generated_ = std::move(generated);

    const int mapNum = DataManager::instance->mapNum;
    std::vector<TerrainLayer> ground;
    // With three layers, map numbers 0 to 2 pick their own entry, while -1 or 3 takes the
    // fallback.
    if (mapNum >= 0 && mapNum < static_cast<int>(layers.size())) {
        ground.push_back(layers[static_cast<std::size_t>(mapNum)]);
    } else if (!layers.empty()) {
        Log::Write("TerrainChunk: no ground layer for map " + std::to_string(mapNum) + ", using layer 0");
        ground.push_back(layers.front());
    } else {
        Log::Write("TerrainChunk: no ground layers at all, the tile stays untextured");
    }
    data->SetTerrainLayers(std::move(ground));

    // A rendered terrain that other objects collide with.
    SceneObject* go = TerrainCollider::CreateTerrainObject(world(), data);
    Terrain* created = go->GetComponent<Terrain>();
    // Tile coordinates count whole tiles: with a length of 200, tile (1, 0) would have its corner
    // at x = 200.
    go->transform().SetPosition({x_ * length, 0.0f, z_ * length});
    go->layer = Layers::Terrain;
    go->tag = "Ground";

    // Must be set before PlantTrees, which reaches the terrain data through this field.
    terrain = created;
    data->SyncHeightmap();
    PlantTrees();
    go->AddComponent<TerrainUtil>();
}

float TerrainChunk::DugDepth(const glm::vec3& worldPoint) const {
    if (!terrain || !terrain->terrainData || !generated_)
        return std::numeric_limits<float>::infinity();
    const glm::vec3 local = worldPoint - terrain->GetPosition();
    const glm::vec3 size = generated_->size();
    const float u = local.x / size.x;
    const float v = local.z / size.z;
    if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
        return std::numeric_limits<float>::infinity();
    // Ground built at 30 and now at 27 gives 3; ground raised above its built height gives 0, not
    // a negative depth.
    return std::max(
        0.0f, generated_->GetInterpolatedHeight(u, v) - terrain->terrainData->GetInterpolatedHeight(u, v));
}

Grid<float> TerrainChunk::GetHeightmap() const {
    const int n = Settings->HeightmapResolution;
    // Dividing by n - 1 puts the last sample exactly on the far edge: with 128 samples, j = 127
    // gives x_ + 1, where the next tile's first column would start, so neighbours share edge
    // heights. Needs at least two samples per side.
    const float last = static_cast<float>(n - 1);
    Grid<float> heights(n, n);
    for (int i = 0; i < n; ++i) {
        const float z = z_ + i / last;
        for (int j = 0; j < n; ++j)
            heights(i, j) = NoiseProvider->GetValue(x_ + j / last, z);
    }
    return heights;
}

void TerrainChunk::PlantTrees() {
    TerrainData& data = *terrain->terrainData;
    std::vector<TreePrototype> prototypes;
    // Kept in the order of treesPrefab, since each tree refers to its model by index.
    for (const Ref<SceneObject>& prefab : treesPrefab)
        prototypes.push_back({prefab, 1.0f});
    data.SetTreePrototypes(std::move(prototypes));

    std::vector<TreeInstance> trees;
    const int kinds = static_cast<int>(treesPrefab.size());
    if (kinds > 0) {
        for (int k = 0; k < kTreeCount; ++k) {
            TreeInstance tree;
            // Drawn in this order: x, z, then the model.
            const float x = Random::Range(0.0f, 1.0f);
            const float z = Random::Range(0.0f, 1.0f);
            // Positions are fractions of the tile, not world units: x = 0.5 is the middle, 100
            // units in on a 200-unit tile.
            tree.position = {x, 0.0f, z};
            tree.prototypeIndex = Random::Range(0, kinds);
            trees.push_back(tree);
        }
    }
    data.SetTreeInstances(std::move(trees));
    data.SetTreeBillboardDistance(kTreeBillboardDistance);
}
