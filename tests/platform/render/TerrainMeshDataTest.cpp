/*
 * Compares the vertices and indices of TerrainMeshData with the heights they come from: against a
 * second mesh built from scratch, against the interpolated surface and against a slope whose
 * normal is known. Edits go through TerrainUtil or SetHeights into the shared TerrainData; a
 * subscription collects the changed rectangle, TakeHeights hands it to Refresh, and Refresh
 * returns the rectangle it rewrote. The order matters: subscribe and Rebuild first, then dig, then
 * Refresh, so that the rectangle holds the dig alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/TerrainMeshData.h"
#include "platform/terrain/Terrain.h"
#include "terrain/TerrainUtil.h"

namespace {

constexpr int kResolution = 17;

// The same surface; the colour tells where it was dug since the last full build, so it is left out.
bool Same(const TerrainMeshData::Vertex& a, const TerrainMeshData::Vertex& b) {
    // Exact comparison on purpose: a refreshed vertex must come out of the same arithmetic as a
    // rebuilt one, to the last bit.
    return a.position == b.position && a.normal == b.normal && a.uv == b.uv;
}

// Rough ground with cells longer along z than along x, so a swapped axis shows.
class TerrainMeshDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(kResolution);
        // 16 cells a side over 32 by 48 units make each cell 2 wide in x and 3 long in z.
        data->SetSize({32, 10, 48});
        // The fixed seed gives each test the same ground, so a failure can be repeated.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> height(0.2f, 0.8f);
        rough = Grid<float>(kResolution, kResolution);
        for (int row = 0; row < kResolution; ++row)
            for (int column = 0; column < kResolution; ++column)
                rough(row, column) = height(random);
        data->SetHeights(0, 0, rough);
        terrain = world.CreateObject("ground")->AddComponent<Terrain>();
        terrain->terrainData = data;
    }

    World world;
    std::shared_ptr<TerrainData> data;
    // Kept beside the data so that a test can put the undug ground back between its cases.
    Grid<float> rough;
    Terrain* terrain = nullptr;
};

struct CraterCase {
    const char* name;
    TerrainUtil::Index centre;
    int size;
    GridRect rewritten;  // the brush window grown by one sample, cut at the map's edges
};

TEST_F(TerrainMeshDataTest, CraterRefreshEqualsAFullRebuildAndRewritesOnlyTheWindowAndItsRing) {
    // For the last case, a brush of 3 around (-1, 9) covers -2 to 0 and 8 to 10. Grown by one it
    // covers -3 to 1 and 7 to 11, and the cut at 0 leaves {0, 7, 2, 5}.
    const CraterCase cases[] = {
        {"inside", {8, 6}, 3, {6, 4, 5, 5}},
        {"wide brush", {8, 8}, 5, {5, 5, 7, 7}},
        {"low corner", {0, 0}, 3, {0, 0, 4, 4}},
        {"far corner", {16, 16}, 3, {14, 14, 3, 3}},
        {"centre off the low edge", {-1, 9}, 3, {0, 7, 2, 5}},
    };
    for (const CraterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the crater of the previous case. It comes before Subscribe, so this write to the
        // whole map is not part of the changes taken below.
        data->SetHeights(0, 0, rough);
        auto changes = data->Subscribe();
        TerrainMeshData mesh(data);
        mesh.Rebuild();
        // A copy, not a reference, because Refresh changes the mesh's own vertices.
        const std::vector<TerrainMeshData::Vertex> before = mesh.vertices();

        TerrainUtil::Sink(*terrain, c.centre, 3.0f, c.size, true);
        // Smooth covers the same window as Sink, and both run before the single TakeHeights, so
        // one rectangle has to account for the two edits.
        TerrainUtil::Smooth(*terrain, c.centre, 1.0f, c.size);
        const GridRect rewritten = mesh.Refresh(changes->TakeHeights());
        EXPECT_EQ(rewritten, c.rewritten);

        TerrainMeshData fresh(data);
        fresh.Rebuild();
        int moved = 0;
        for (int row = 0; row < kResolution; ++row) {
            for (int column = 0; column < kResolution; ++column) {
                const std::size_t i = mesh.VertexIndex(column, row);
                // Checked for the whole grid: a normal left stale just outside the rewritten
                // rectangle would differ from the fresh build here.
                ASSERT_TRUE(Same(mesh.vertices()[i], fresh.vertices()[i])) << column << ", " << row;
                if (!rewritten.Contains(column, row)) {
                    ASSERT_TRUE(Same(mesh.vertices()[i], before[i])) << column << ", " << row;
                } else if (!Same(mesh.vertices()[i], before[i])) {
                    ++moved;
                }
            }
        }
        // The crater really reached the mesh: more than the written samples moved.
        EXPECT_GT(moved, 0);
        EXPECT_EQ(mesh.indices(), fresh.indices());
    }
}

TEST_F(TerrainMeshDataTest, DugGroundDarkensWithDepthAndUndugGroundStaysWhite) {
    auto changes = data->Subscribe();
    TerrainMeshData mesh(data);
    mesh.Rebuild();
    for (const auto& v : mesh.vertices())
        ASSERT_EQ(v.colour, glm::vec4(1.0f));
    // A brush of 5 around 8 covers 6 to 10, so column 10 below is its last one, while (2, 2) lies
    // outside even the grown window of 5 to 11.
    TerrainUtil::Sink(*terrain, {8, 8}, 3.0f, 5, true);
    mesh.Refresh(changes->TakeHeights());
    const glm::vec4 centre = mesh.vertices()[mesh.VertexIndex(8, 8)].colour;
    const glm::vec4 rim = mesh.vertices()[mesh.VertexIndex(10, 8)].colour;
    EXPECT_LT(centre.r, 0.8f);
    EXPECT_LE(centre.r, rim.r);
    EXPECT_EQ(mesh.vertices()[mesh.VertexIndex(2, 2)].colour, glm::vec4(1.0f));
    EXPECT_EQ(centre.a, 1.0f);
    // A full build takes the dug ground as the new ground.
    mesh.Rebuild();
    EXPECT_EQ(mesh.vertices()[mesh.VertexIndex(8, 8)].colour, glm::vec4(1.0f));
}

TEST_F(TerrainMeshDataTest, TrianglesFaceUpAndFollowTheSurfaceTheColliderSamples) {
    TerrainMeshData mesh(data);
    mesh.Rebuild();
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    ASSERT_EQ(idx.size(), std::size_t{(kResolution - 1) * (kResolution - 1) * 6});
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        // With counter-clockwise corners seen from above, this cross product points to +y.
        const glm::vec3 up = glm::cross(v[idx[t + 1]].position - v[idx[t]].position,
                                        v[idx[t + 2]].position - v[idx[t]].position);
        ASSERT_GT(up.y, 0.0f) << "triangle " << t / 3;
    }

    // The mesh's own triangles, interpolated at random points, against the data's surface.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec3 size = data->size();
    for (int n = 0; n < 400; ++n) {
        const float u = unit(random), w = unit(random);
        const glm::vec2 p(u * size.x, w * size.z);
        bool found = false;
        float meshHeight = 0.0f;
        for (std::size_t t = 0; t < idx.size() && !found; t += 3) {
            const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
            const glm::vec2 ab(b.x - a.x, b.z - a.z), ac(c.x - a.x, c.z - a.z), ap(p.x - a.x, p.y - a.z);
            // Twice the signed area in the x-z plane. It equals -up.y from the loop above, so it
            // is negative and cannot be zero here; dividing by it gives s and r the right sign.
            const float det = ab.x * ac.y - ab.y * ac.x;
            const float s = (ap.x * ac.y - ap.y * ac.x) / det, r = (ab.x * ap.y - ab.y * ap.x) / det;
            // The small tolerance keeps a point on a shared edge from being missed by both
            // triangles through rounding.
            if (s >= -1e-5f && r >= -1e-5f && s + r <= 1.0f + 1e-5f) {
                found = true;
                meshHeight = a.y + s * (b.y - a.y) + r * (c.y - a.y);
            }
        }
        ASSERT_TRUE(found) << u << ", " << w;
        // The four corners of a rough quad rarely lie in one plane, so the heights agree only if
        // mesh and data split the quad along the same diagonal.
        EXPECT_NEAR(meshHeight, data->GetInterpolatedHeight(u, w), 1e-4f) << u << ", " << w;
    }
}

TEST_F(TerrainMeshDataTest, AnEvenSlopeHasOneNormalEverywhereIncludingTheBorder) {
    // Normalised height rises 0.3 across x and falls 0.2 across z.
    Grid<float> slope(kResolution, kResolution);
    for (int row = 0; row < kResolution; ++row)
        for (int column = 0; column < kResolution; ++column)
            slope(row, column) = 0.4f + (0.3f * column - 0.2f * row) / (kResolution - 1);
    data->SetHeights(0, 0, slope);
    TerrainMeshData mesh(data);
    mesh.Rebuild();
    const glm::vec3 size = data->size();
    // The normal of a height field is (-dh/dx, 1, -dh/dz) before scaling: 0.3 * 10 / 32 gives
    // -0.09375 in x, and the fall of 0.2 * 10 / 48 gives about +0.0417 in z.
    const glm::vec3 expected =
        glm::normalize(glm::vec3(-0.3f * size.y / size.x, 1.0f, 0.2f * size.y / size.z));
    for (int row = 0; row < kResolution; ++row) {
        for (int column = 0; column < kResolution; ++column) {
            const TerrainMeshData::Vertex& vertex = mesh.vertices()[mesh.VertexIndex(column, row)];
            // On the border a neighbour is missing on one side; a one-cell difference divided by
            // two cells would halve the slope and fail here.
            ASSERT_NEAR(glm::distance(vertex.normal, expected), 0.0f, 1e-5f) << column << ", " << row;
            ASSERT_NEAR(vertex.position.y, data->GetHeight(column, row), 1e-6f);
        }
    }
    const auto& corner = mesh.vertices()[mesh.VertexIndex(kResolution - 1, kResolution - 1)];
    EXPECT_EQ(corner.position.x, size.x);
    EXPECT_EQ(corner.position.z, size.z);
    EXPECT_EQ(corner.uv, glm::vec2(1.0f));
}

TEST_F(TerrainMeshDataTest, ARefreshAfterTheResolutionChangedRebuildsTheWholeGrid) {
    TerrainMeshData mesh(data);
    mesh.Rebuild();
    data->SetHeightmapResolution(5);
    data->SetHeights(1, 1, Grid<float>(2, 2, 0.5f));
    // The old 17 by 17 vertices cannot be patched for a 5 by 5 grid, so the small rectangle passed
    // in is answered with the full one.
    EXPECT_EQ(mesh.Refresh({1, 1, 2, 2}), (GridRect{0, 0, 5, 5}));
    EXPECT_EQ(mesh.resolution(), 5);
    EXPECT_EQ(mesh.vertices().size(), 25u);
    EXPECT_EQ(mesh.indices().size(), 4u * 4 * 6);
    // Sample (2, 2) is the last of the 2 by 2 block written from (1, 1): 0.5 of the height 10 is
    // 5.
    EXPECT_NEAR(mesh.vertices()[mesh.VertexIndex(2, 2)].position.y, 5.0f, 1e-6f);
}

}  // namespace
