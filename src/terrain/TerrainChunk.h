#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/terrain/Grid.h"
#include "platform/terrain/TerrainLayer.h"
#include "terrain/NoiseProvider.h"
#include "terrain/TerrainChunkSettings.h"

class SceneObject;
class Terrain;
class TerrainData;

// Builds the battle ground when the scene starts: one 200 × 200 tile, 50 units high, of
// 128 × 128 noise heights, wearing the chosen map's ground layer and 50 trees, on the layer
// "Terrain" with the tag "Ground" and the height brushes attached.
// It builds as it wakes, so its fields must be set in the scene builder or template it comes from.
// Reads the map number from DataManager's instance, which must exist.
class TerrainChunk : public Cloneable<TerrainChunk> {
public:
    // The ground layer of each map number; a number with no entry falls back to entry 0 (logged).
    std::vector<TerrainLayer> layers;
    // The tree models to plant; with none, the tile stays bare.
    std::vector<Ref<SceneObject>> treesPrefab;
    // Unset, every battle seeds its noise from the clock; set, the landscape is repeatable.
    std::optional<int> seed;

    // Tile coordinates: the tile covers noise square [X, X + 1] × [Z, Z + 1].
    int X() const { return x_; }
    int Z() const { return z_; }

    // Builds the tile from the settings, noise and coordinates set before.
    void CreateTerrain();
    // How far the ground under `worldPoint` (its y ignored) lies below the height it was built
    // with: the depth of the craters dug there, 0 where nothing was dug; infinite off the tile.
    float DugDepth(const glm::vec3& worldPoint) const;

    void Awake() override;

private:
    void Test();
    Grid<float> GetHeightmap() const;
    void PlantTrees();

    int x_ = 0;
    int z_ = 0;
    Ref<Terrain> terrain;
    // The heights as built, before any crater.
    std::shared_ptr<const TerrainData> generated_;
    std::optional<TerrainChunkSettings> Settings;
    std::shared_ptr<const ::NoiseProvider> NoiseProvider;
};
