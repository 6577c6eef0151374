/*
 * Generates terrain tiles by loading a small scene and checks the result: heights, trees, ground
 * layer, tags, collider and brushes. The map number reaches the generator through
 * DataManager::instance, the other settings through the TerrainChunk that Generate puts in the
 * scene. Generate then loads the scene and returns the terrain found under the "Ground" tag.
 * Heights are compared with NoiseProvider, which is itself checked against a sum of octaves
 * written out here.
 */
#include "terrain/TerrainChunk.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/DataManager.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/noise/GradientNoise.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "terrain/NoiseProvider.h"

#include "terrain/TerrainUtil.h"

namespace {

// A battle scene holding only the tile generator, with the settings object carried in from the menu.
class TileScene : public ::testing::Test {
protected:
    // The DataManager is created before any scene is loaded, because Generate writes to its
    // instance first and the object has to outlive the load.
    TileScene() : physics(world) {
        world.CreateObject("DataManager")->AddComponent<DataManager>();
        for (int i = 0; i < 3; ++i)
            trees.emplace_back(world.CreateTemplate("Tree" + std::to_string(i)));
    }

    // Loads a scene whose TerrainChunk is configured by `configure`; returns the generated terrain.
    Terrain* Generate(int mapNum, const std::function<void(TerrainChunk&)>& configure) {
        // Has to be set before the load, since the ground layer is chosen while the tile is
        // generated.
        DataManager::instance->mapNum = mapNum;
        world.RegisterScene(1, [&](World& w) {
            auto* chunk = w.CreateObject("TerrainChunk")->AddComponent<TerrainChunk>();
            // Map m gets texture id 100 + m, so an id read back tells which layer was chosen.
            for (int m = 0; m < 3; ++m)
                chunk->layers.push_back({"ground" + std::to_string(m), 100 + m});
            chunk->treesPrefab = trees;
            // Runs after the defaults are filled in, so a test can clear the layers or the tree
            // models as well as set a seed.
            configure(*chunk);
        });
        world.LoadSceneNow(1);
        const std::vector<SceneObject*> ground = world.FindObjectsWithTag("Ground");
        // Also holds on repeated calls within a test: the tile of the previous load must have gone
        // with its scene.
        EXPECT_EQ(ground.size(), 1u);
        // Null when no tile was made, so callers check the pointer before using it.
        return ground.empty() ? nullptr : ground[0]->GetComponent<Terrain>();
    }
    Terrain* Generate(int seed) {
        return Generate(0, [seed](TerrainChunk& c) { c.seed = seed; });
    }

    // The world is declared first because physics is built from it; members are destroyed in
    // reverse, so the world also goes last.
    World world;
    Physics physics;
    std::vector<Ref<SceneObject>> trees;
};

// The grid is indexed by row, then column, that is by z, then x.
Grid<float> AllHeights(const Terrain& t) {
    return t.terrainData->GetHeights(0, 0, 128, 128);
}

TEST_F(TileScene, BuildsATwoHundredUnitTileOfNoiseHeights) {
    for (int seed : {1, 1712345678, -40}) {
        Terrain* t = Generate(seed);
        ASSERT_NE(t, nullptr);
        const TerrainData& data = *t->terrainData;
        ASSERT_EQ(data.heightmapResolution(), 128);
        EXPECT_EQ(data.alphamapResolution(), 128);
        EXPECT_EQ(data.size(), glm::vec3(200, 50, 200));
        EXPECT_EQ(t->GetPosition(), glm::vec3(0, 0, 0));

        const Grid<float> h = AllHeights(*t);
        // The noise is 0 at integer lattice points, so the corners stand at 0.5 exactly.
        EXPECT_EQ(h(0, 0), 0.5f);
        EXPECT_EQ(h(0, 127), 0.5f);
        EXPECT_EQ(h(127, 0), 0.5f);
        EXPECT_EQ(h(127, 127), 0.5f);
        // Columns run along x and rows along z over one noise unit.
        const NoiseProvider noise(seed);
        // Column 127 is x = 1 and row 127 is z = 1: sample i lies at i / 127.
        EXPECT_EQ(h(0, 127), noise.GetValue(1, 0));
        EXPECT_EQ(h(127, 0), noise.GetValue(0, 1));
        // All four corners are 0.5, so they cannot show x and z swapped. This sample can: column
        // 96 is x ≈ 0.756, row 32 is z ≈ 0.252.
        EXPECT_FLOAT_EQ(h(32, 96), noise.GetValue(96.0f / 127, 32.0f / 127)) << "seed " << seed;
        float lo = 1, hi = 0;
        for (float v : h.values()) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_GT(hi - lo, 0.1f) << "a landscape, not a plain; seed " << seed;
    }
}

// The provider against the noise's own definition, summed here octave by octave from the
// single-octave gradient noise: six octaves, frequency ×2 and amplitude ×0.5 from one to the
// next, seed + k for octave k, the cubic S-curve between lattice points.
TEST(NoiseProviderTest, MatchesTheSixOctaveSumOfItsDefinition) {
    auto expected = [](int seed, double x, double z) {
        double sum = 0.0, amplitude = 1.0, frequency = 1.0;
        for (int k = 0; k < 6; ++k) {
            sum += amplitude * GradientNoise::Coherent(x * frequency, 0.0, z * frequency, seed + k,
                                                       NoiseQuality::Standard);
            amplitude *= 0.5;
            frequency *= 2.0;
        }
        // Moves the sum from around 0 to around 0.5, so a sum of 0 gives the 0.5 seen at the
        // tile's corners.
        return sum * 0.5 + 0.5;
    };
    for (int seed : {0, 7, 1712345678}) {
        const NoiseProvider provider(seed);
        // 1.6 here and 2.2 below go past the first noise unit, which the tile alone would not
        // reach.
        for (double x : {0.13, 0.37, 0.5, 0.81, 1.6}) {
            for (double z : {0.07, 0.44, 0.93, 2.2}) {
                // The expected side gets the coordinates narrowed to float as well, so both start
                // from the same rounded point; 0.13, for one, has no exact float.
                EXPECT_NEAR(provider.GetValue(static_cast<float>(x), static_cast<float>(z)),
                            expected(seed, static_cast<float>(x), static_cast<float>(z)), 1e-6)
                    << "seed " << seed << " at " << x << ", " << z;
            }
        }
    }
}

TEST_F(TileScene, CornersAreAHalfWhenSeededFromTheClock) {
    // The seed is left alone, so the heights inside cannot be named in advance. The corners can,
    // because the noise is 0 at lattice points for every seed.
    Terrain* t = Generate(0, [](TerrainChunk&) {});
    ASSERT_NE(t, nullptr);
    const Grid<float> h = AllHeights(*t);
    EXPECT_EQ(h(0, 0), 0.5f);
    EXPECT_EQ(h(127, 127), 0.5f);
}

TEST_F(TileScene, SameSeedGivesTheSameHeightsButNewTrees) {
    const Grid<float> first = AllHeights(*Generate(77));
    // The heights and trees are copied out before the next Generate, which replaces the tile;
    // activeTerrain is then the newest one.
    const std::vector<TreeInstance> firstTrees = Terrain::activeTerrain()->terrainData->treeInstances();
    const Grid<float> again = AllHeights(*Generate(77));
    const std::vector<TreeInstance> againTrees = Terrain::activeTerrain()->terrainData->treeInstances();
    const Grid<float> other = AllHeights(*Generate(78));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    ASSERT_EQ(firstTrees.size(), againTrees.size());
    EXPECT_NE(firstTrees[0].position, againTrees[0].position) << "trees come from the shared generator";
}

TEST_F(TileScene, PlantsFiftyTreesOfTheGivenModels) {
    Terrain* t = Generate(5);
    ASSERT_NE(t, nullptr);
    const TerrainData& data = *t->terrainData;
    ASSERT_EQ(data.treePrototypes().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The prototypes keep the order of the list, so prototypeIndex in a tree is also an index
        // into trees.
        EXPECT_EQ(data.treePrototypes()[i].prefab.Get(), trees[i].Get());
        EXPECT_EQ(data.treePrototypes()[i].bendFactor, 1.0f);
    }
    ASSERT_EQ(data.treeInstanceCount(), 50);
    std::set<int> kinds;
    for (const TreeInstance& tree : data.treeInstances()) {
        kinds.insert(tree.prototypeIndex);
        // Tree positions are fractions of the tile, not world units: x = 0.5 stands for 100 of the
        // 200 units.
        EXPECT_GE(tree.position.x, 0.0f);
        EXPECT_LE(tree.position.x, 1.0f);
        EXPECT_GE(tree.position.z, 0.0f);
        EXPECT_LE(tree.position.z, 1.0f);
        EXPECT_EQ(tree.position.y, 0.0f);
        EXPECT_EQ(tree.widthScale, 1.0f);
        EXPECT_EQ(tree.heightScale, 1.0f);
        EXPECT_EQ(tree.rotation, 0.0f);
        EXPECT_EQ(tree.color, glm::u8vec4(255, 255, 255, 255));
        EXPECT_EQ(tree.lightmapColor, glm::u8vec4(255, 255, 255, 255));
    }
    // 50 draws of three kinds miss one with odds of about 5 in a billion.
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(data.treeBillboardDistance(), 2000.0f);
}

TEST_F(TileScene, WithoutTreeModelsPlantsNone) {
    Terrain* t = Generate(0, [](TerrainChunk& c) {
        c.seed = 3;
        // The fixture has already filled the list; with nothing to choose from, no instance may be
        // placed either.
        c.treesPrefab.clear();
    });
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->terrainData->treeInstanceCount(), 0);
    EXPECT_TRUE(t->terrainData->treePrototypes().empty());
}

TEST_F(TileScene, IsGroundOnTheTerrainLayerWithBrushesAndACollider) {
    Terrain* t = Generate(11);
    ASSERT_NE(t, nullptr);
    SceneObject& go = t->gameObject();
    EXPECT_EQ(go.layer, Layers::Terrain);
    EXPECT_EQ(Layers::LayerToName(go.layer), "Terrain");
    EXPECT_EQ(go.tag, "Ground");
    EXPECT_NE(go.GetComponent<TerrainUtil>(), nullptr);
    EXPECT_NE(go.GetComponent<TerrainCollider>(), nullptr);

    // A ray cast on the terrain layer meets the generated surface.
    const glm::vec3 above{123, 200, 45};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(above, {0, -1, 0}, hit, Physics::kInfinity, Layers::Mask({"Terrain"})));
    EXPECT_NEAR(hit.point.y, t->SampleHeight(above), 1e-2);

    // The next ray sees a crater dug by the brushes: the sink lowers the four samples around the
    // point by 3 units, the smoothing then reshapes the pit.
    const float before = hit.point.y;
    TerrainUtil::Sink(*t, above, 3, 3);
    ASSERT_TRUE(Physics::Raycast(above, {0, -1, 0}, hit, Physics::kInfinity, Layers::Mask({"Terrain"})));
    // x = 123 falls between columns 78 and 79 and z = 45 between rows 28 and 29. With those four
    // samples all 3 lower, the surface interpolated between them is 3 lower too.
    EXPECT_NEAR(hit.point.y, before - 3.0f, 1e-2);
    TerrainUtil::Smooth(*t, above, 1, 3);
    ASSERT_TRUE(Physics::Raycast(above, {0, -1, 0}, hit, Physics::kInfinity, Layers::Mask({"Terrain"})));
    // The depth after smoothing depends on the neighbouring samples, so the hit is compared with
    // the terrain's own height; the two agree only if the collider follows the edited data.
    EXPECT_NEAR(hit.point.y, t->SampleHeight(above), 1e-2);
}

TEST_F(TileScene, WearsTheGroundLayerOfTheChosenMap) {
    struct Case {
        int mapNum;
        int textureId;
        bool logged;
    };
    // With three layers, maps 0 to 2 are valid: map 2 wears id 102. Maps 3 and -1 lie just outside
    // either end, fall back to layer 0 with id 100 and leave a log line.
    for (const Case& c :
         {Case{0, 100, false}, Case{2, 102, false}, Case{3, 100, true}, Case{-1, 100, true}}) {
        // Cleared for each case, or the line logged for map 3 could still be there for a later
        // one.
        Log::Clear();
        Terrain* t = Generate(c.mapNum, [](TerrainChunk& chunk) { chunk.seed = 9; });
        ASSERT_NE(t, nullptr);
        const auto& layers = t->terrainData->terrainLayers();
        ASSERT_EQ(layers.size(), 1u) << "map " << c.mapNum;
        EXPECT_EQ(layers[0].textureId, c.textureId) << "map " << c.mapNum;
        EXPECT_EQ(Log::Contains("no ground layer for map " + std::to_string(c.mapNum)), c.logged)
            << "map " << c.mapNum;
    }
    Log::Clear();
    // With no layer to fall back on, the tile is still built, bare, and a different message is
    // logged.
    Terrain* bare = Generate(0, [](TerrainChunk& chunk) { chunk.layers.clear(); });
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->terrainData->terrainLayers().empty());
    EXPECT_TRUE(Log::Contains("no ground layers at all"));
}

}  // namespace
