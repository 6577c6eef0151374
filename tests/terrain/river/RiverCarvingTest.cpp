#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RiverFixture.h"
#include "platform/core/Log.h"

namespace {

using RiverCarving = RiverFixture;

// Every sample must read carved (height 0, full weight on layer 0) exactly where `inside` says.
void ExpectCarved(const TerrainData& data, const std::function<bool(int, int)>& inside) {
    const int r = data.heightmapResolution();
    const Grid<float> heights = data.GetHeights(0, 0, r, r);
    const Grid3<float> weights = data.GetAlphamaps(0, 0, r, r);
    for (int y = 0; y < r; ++y) {
        for (int x = 0; x < r; ++x) {
            const bool carved = inside(x, y);
            SCOPED_TRACE("column " + std::to_string(x) + " row " + std::to_string(y));
            EXPECT_EQ(heights(y, x), carved ? 0.0f : 0.5f);
            EXPECT_EQ(weights(y, x, 0), carved ? 1.0f : 0.0f);
            if (weights.layers() > 1) {
                EXPECT_EQ(weights(y, x, 1), carved ? 0.0f : 1.0f);
            }
        }
    }
}

struct CarveCase {
    const char* name;
    std::vector<glm::vec3> path;
    std::function<bool(int, int)> inside;
};

class RiverCarvingPaths : public RiverFixture, public ::testing::WithParamInterface<CarveCase> {};

TEST_P(RiverCarvingPaths, CarvesTheSamplesInsideThePolygon) {
    // Two layers, all weight on the second, so a carve shows as a move to the first.
    data->SetTerrainLayers({TerrainLayer{}, TerrainLayer{}});
    Grid3<float> second(kResolution, kResolution, 2, 0.0f);
    for (int y = 0; y < kResolution; ++y)
        for (int x = 0; x < kResolution; ++x)
            second(y, x, 1) = 1.0f;
    data->SetAlphamaps(0, 0, second);

    river->repeatLength = 1.0f;
    SetPath(GetParam().path);
    river->CreateRiverMesh();
    ExpectCarved(*data, GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Paths, RiverCarvingPaths,
                         ::testing::Values(
                             // The low borders belong to the polygon, the high ones (x = 10, y = 10) do not.
                             CarveCase{"Rectangle",
                                       {{0, 7, 0}, {10, 7, 0}, {10, 7, 10}, {0, 7, 10}},
                                       [](int x, int y) { return x < 10 && y < 10; }},
                             // Its zero-length closing edge is skipped.
                             CarveCase{"ClosedRectangle",
                                       {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}},
                                       [](int x, int y) { return x < 10 && y < 10; }},
                             // One segment walked there and back: every crossing counts twice.
                             CarveCase{"TwoPoints", {{1, 0, 1}, {12, 0, 9}}, [](int, int) { return false; }},
                             // Only the part over the heightmap's index range is carved.
                             CarveCase{"OverTheEdges",
                                       {{-5, 0, -5}, {40, 0, -5}, {40, 0, 3.5f}, {-5, 0, 3.5f}},
                                       [](int, int y) { return y <= 3; }}),
                         [](const ::testing::TestParamInfo<CarveCase>& info) { return info.param.name; });

TEST_F(RiverCarving, SmallerWeightMapIsCarvedWhereItReaches) {
    data->SetAlphamapResolution(4);
    river->repeatLength = 1.0f;
    SetPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    river->CreateRiverMesh();
    EXPECT_EQ(data->GetHeights(9, 9, 1, 1)(0, 0), 0.0f);
    EXPECT_EQ(data->GetAlphamaps(3, 3, 1, 1)(0, 0, 0), 1.0f);
}

TEST_F(RiverCarving, SelfIntersectingPathFollowsTheEvenOddRule) {
    // A five-pointed star drawn in one stroke: its centre is enclosed twice, its tips once.
    const std::vector<glm::vec3> star{{0, 0, 10}, {6, 0, -8}, {-9.5f, 0, 3}, {9.5f, 0, 3}, {-6, 0, -8}};
    struct Probe {
        glm::vec3 point;
        bool inside;
    };
    const Probe probes[] = {
        {{0, 0, 0}, false},   // centre, enclosed twice
        {{0, 0, 7}, true},    // top tip
        {{-7, 0, 2}, true},   // left tip
        {{0, 0, -7}, false},  // between the two lower tips
        {{0, 0, 20}, false},  // far outside
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.point.z);
        EXPECT_EQ(RiverAccess::Inside(*river, probe.point, star), probe.inside);
    }
}

TEST_F(RiverCarving, PointTestUsesOnlyTheGroundPlane) {
    const std::vector<glm::vec3> square{{0, -50, 0}, {4, 80, 0}, {4, 3, 4}, {0, 0, 4}};
    EXPECT_TRUE(RiverAccess::Inside(*river, glm::vec3(2, 1000, 2), square));
    EXPECT_FALSE(RiverAccess::Inside(*river, glm::vec3(2, 0, 2), {}));
}

TEST_F(RiverCarving, MissingTerrainIsSkippedWithALogLine) {
    SceneObject* bare = world.CreateObject("Bare");
    River* lone = bare->AddComponent<River>();
    lone->repeatLength = 1.0f;
    lone->RecordCurrentPoint({0, 0, 0});
    lone->RecordCurrentPoint({0, 0, 9});
    lone->RecordCurrentPoint({9, 0, 9});
    Log::Clear();
    lone->CreateRiverMesh();
    EXPECT_TRUE(Log::Contains("no terrain"));
    EXPECT_EQ(bare->transform().childCount(), 1);  // the river itself is still built
}

}  // namespace
