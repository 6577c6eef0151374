#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

namespace {

// A block whose every value tells where it came from: row r, column c holds 0.1 × r + 0.01 × c.
Grid<float> Tagged(int rows, int columns) {
    Grid<float> g(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            g(r, c) = 0.1f * static_cast<float>(r) + 0.01f * static_cast<float>(c);
    return g;
}

TerrainData Made(int resolution, glm::vec3 size) {
    TerrainData d;
    d.SetHeightmapResolution(resolution);
    d.SetSize(size);
    return d;
}

TEST(TerrainDataTest, BlocksAreRowColumnAtAColumnRowOrigin) {
    TerrainData d = Made(8, {70.0f, 50.0f, 70.0f});
    Grid<float> block = Tagged(2, 3);  // 2 rows, 3 columns
    d.SetHeights(4, 1, block);         // column 4, row 1

    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            EXPECT_FLOAT_EQ(d.GetHeight(4 + c, 1 + r), block(r, c) * 50.0f);
            EXPECT_FLOAT_EQ(d.heightData()[(1 + r) * 8 + (4 + c)], block(r, c));
        }
    }
    EXPECT_EQ(d.GetHeights(4, 1, 3, 2), block);
    Grid<float> wide = d.GetHeights(0, 0, 8, 3);
    EXPECT_EQ(wide.rows(), 3);
    EXPECT_EQ(wide.columns(), 8);
    EXPECT_FLOAT_EQ(wide(2, 6), block(1, 2));
    EXPECT_FLOAT_EQ(wide(0, 4), 0.0f);
}

// A crater cannot dig below the terrain's base, nor a brush raise it above the top.
TEST(TerrainDataTest, HeightsOutsideTheUnitRangeAreStoredAtTheNearerEnd) {
    TerrainData d = Made(4, {10.0f, 20.0f, 10.0f});
    Grid<float> block(1, 3);
    block(0, 0) = -0.75f;
    block(0, 1) = 1.5f;
    block(0, 2) = 0.25f;
    d.SetHeights(1, 3, block);
    EXPECT_FLOAT_EQ(d.GetHeight(1, 3), 0.0f);
    EXPECT_FLOAT_EQ(d.GetHeight(2, 3), 20.0f);
    EXPECT_FLOAT_EQ(d.GetHeight(3, 3), 5.0f);
    EXPECT_EQ(d.HeightRange(), std::make_pair(0.0f, 1.0f));
}

TEST(TerrainDataTest, BlocksOffTheMapAreRefusedWhole) {
    TerrainData d = Made(4, {10.0f, 10.0f, 10.0f});
    struct Case {
        int x, y, width, height;
    };
    for (Case c : {Case{-1, 0, 2, 2}, Case{0, -1, 2, 2}, Case{3, 0, 2, 1}, Case{0, 3, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        EXPECT_THROW(d.GetHeights(c.x, c.y, c.width, c.height), std::out_of_range);
        EXPECT_THROW(d.SetHeights(c.x, c.y, Grid<float>(c.height, c.width, 1.0f)), std::out_of_range);
    }
    EXPECT_EQ(d.HeightRange(), std::make_pair(0.0f, 0.0f));
    // A single sample out of range reads the nearest edge.
    Grid<float> corner(1, 1, 0.5f);
    d.SetHeights(3, 3, corner);
    EXPECT_FLOAT_EQ(d.GetHeight(9, 7), 5.0f);
}

TEST(TerrainDataTest, EachConsumerGetsTheRectanglesWrittenSinceItLastLooked) {
    TerrainData d = Made(16, {16.0f, 1.0f, 16.0f});
    auto collider = d.Subscribe();
    auto mesh = d.Subscribe();

    d.SetHeights(2, 3, Grid<float>(2, 4));  // columns 2..5, rows 3..4
    EXPECT_EQ(collider->TakeHeights(), (GridRect{2, 3, 4, 2}));
    EXPECT_TRUE(collider->TakeHeights().empty());

    d.SetHeights(10, 8, Grid<float>(1, 1));
    EXPECT_EQ(collider->TakeHeights(), (GridRect{10, 8, 1, 1}));
    // The mesh did not look in between: it gets the union of both writes.
    EXPECT_EQ(mesh->TakeHeights(), (GridRect{2, 3, 9, 6}));
    EXPECT_FALSE(mesh->pending());

    d.SetAlphamaps(1, 1, Grid3<float>(1, 2, 1, 1.0f));
    EXPECT_EQ(mesh->TakeAlphamaps(), (GridRect{1, 1, 2, 1}));
    EXPECT_TRUE(mesh->heights.empty());

    d.SetSize({32.0f, 1.0f, 32.0f});
    EXPECT_TRUE(collider->TakeStructure());
    EXPECT_TRUE(mesh->TakeStructure());

    // A consumer that went away is simply no longer written to.
    std::weak_ptr<TerrainChanges> gone = mesh;
    mesh.reset();
    EXPECT_TRUE(gone.expired());
    d.SetHeights(0, 0, Grid<float>(1, 1));
    EXPECT_EQ(collider->TakeHeights(), (GridRect{0, 0, 1, 1}));
}

TEST(TerrainDataTest, SyncLetsOnlyConsumersWithPendingChangesCatchUp) {
    TerrainData d = Made(8, {8.0f, 1.0f, 8.0f});
    auto a = d.Subscribe();
    auto b = d.Subscribe();
    GridRect seenByA, seenByB;
    int callsB = 0;
    a->onSync = [&] { seenByA = a->TakeHeights(); };
    b->onSync = [&] {
        ++callsB;
        seenByB = b->TakeHeights();
    };
    b->TakeStructure();

    d.SetHeights(1, 2, Grid<float>(3, 3));
    a->TakeHeights();  // a has caught up on its own
    d.SyncHeightmap();
    EXPECT_TRUE(seenByA.empty());
    EXPECT_EQ(seenByB, (GridRect{1, 2, 3, 3}));
    d.SyncHeightmap();
    EXPECT_EQ(callsB, 1);
}

TEST(TerrainDataTest, InterpolationSplitsEachQuadFromTheNextColumnToTheNextRow) {
    // One quad, high at (column 1, row 0) and (column 0, row 1): the split joins those two,
    // so the quad's centre lies on a ridge at full height.
    TerrainData d = Made(2, {10.0f, 8.0f, 10.0f});
    Grid<float> h(2, 2);
    h(0, 1) = 1.0f;
    h(1, 0) = 1.0f;
    d.SetHeights(0, 0, h);
    EXPECT_FLOAT_EQ(d.GetInterpolatedHeight(0.5f, 0.5f), 8.0f);
    EXPECT_FLOAT_EQ(d.GetInterpolatedHeight(0.25f, 0.25f), 4.0f);
    EXPECT_FLOAT_EQ(d.GetInterpolatedHeight(0.75f, 0.75f), 4.0f);

    // On a plane every point interpolates exactly; beyond the edges the edge is read.
    TerrainData plane = Made(5, {40.0f, 10.0f, 40.0f});
    Grid<float> p(5, 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            p(r, c) = 0.1f * static_cast<float>(c) + 0.05f * static_cast<float>(r);
    plane.SetHeights(0, 0, p);
    for (auto [u, v] : {std::pair{0.1f, 0.9f}, {0.37f, 0.52f}, {0.99f, 0.01f}, {1.0f, 1.0f}}) {
        EXPECT_NEAR(plane.GetInterpolatedHeight(u, v), (0.4f * u + 0.2f * v) * 10.0f, 1e-5f) << u << "," << v;
    }
    EXPECT_FLOAT_EQ(plane.GetInterpolatedHeight(1.5f, -2.0f), plane.GetHeight(4, 0));
}

// The normal is that of the triangle the point lies on, as drawn through its three samples.
TEST(TerrainDataTest, TheSurfaceNormalIsItsTrianglesNormal) {
    TerrainData d = Made(3, {20.0f, 8.0f, 40.0f});  // cells 10 along x, 20 along z
    Grid<float> h(3, 3);
    h(0, 1) = 1.0f;  // (column 1, row 0)
    h(1, 0) = 0.5f;  // (column 0, row 1)
    h(1, 1) = 0.25f;
    d.SetHeights(0, 0, h);
    auto sample = [&](int c, int r) {
        return glm::vec3(10.0f * static_cast<float>(c), d.GetHeight(c, r), 20.0f * static_cast<float>(r));
    };
    struct Case {
        float u, v;
        glm::ivec2 a, b, c;  // the triangle's samples (column, row)
    };
    for (const Case& k :
         {Case{0.1f, 0.1f, {0, 0}, {0, 1}, {1, 0}}, Case{0.4f, 0.4f, {1, 1}, {1, 0}, {0, 1}},
          Case{0.6f, 0.1f, {1, 0}, {1, 1}, {2, 0}}, Case{0.9f, 0.9f, {2, 2}, {2, 1}, {1, 2}}}) {
        SCOPED_TRACE(testing::Message() << k.u << "," << k.v);
        const glm::vec3 a = sample(k.a.x, k.a.y);
        const glm::vec3 expected =
            glm::normalize(glm::cross(sample(k.b.x, k.b.y) - a, sample(k.c.x, k.c.y) - a));
        const TerrainData::Surface s = d.GetInterpolatedSurface(k.u, k.v);
        EXPECT_FLOAT_EQ(s.height, d.GetInterpolatedHeight(k.u, k.v));
        EXPECT_GT(expected.y, 0.0f);
        EXPECT_NEAR(glm::distance(s.normal, expected), 0.0f, 1e-5f);
    }
}

TEST(TerrainDataTest, TextureWeightsFollowTheirLayers) {
    TerrainData d;
    d.SetAlphamapResolution(4);
    EXPECT_FLOAT_EQ(d.GetAlphamaps(3, 3, 1, 1)(0, 0, 0), 1.0f);  // one layer, fully weighted

    d.SetTerrainLayers({TerrainLayer{"grass", 1}, TerrainLayer{"sand", 2}});
    ASSERT_EQ(d.alphamapLayers(), 2);
    Grid3<float> cell = d.GetAlphamaps(2, 1, 1, 1);
    EXPECT_FLOAT_EQ(cell(0, 0, 0), 1.0f);  // kept
    EXPECT_FLOAT_EQ(cell(0, 0, 1), 0.0f);  // new layer starts empty

    Grid3<float> sand(1, 2, 2);
    sand(0, 0, 1) = sand(0, 1, 1) = 1.0f;
    d.SetAlphamaps(1, 2, sand);  // row 2, columns 1 and 2
    EXPECT_EQ(d.GetAlphamaps(1, 2, 2, 1), sand);
    // A single-layer block writes layer 0 only.
    d.SetAlphamaps(1, 2, Grid3<float>(1, 1, 1, 0.25f));
    Grid3<float> mixed = d.GetAlphamaps(1, 2, 1, 1);
    EXPECT_FLOAT_EQ(mixed(0, 0, 0), 0.25f);
    EXPECT_FLOAT_EQ(mixed(0, 0, 1), 1.0f);

    EXPECT_THROW(d.SetAlphamaps(0, 0, Grid3<float>(1, 1, 3)), std::out_of_range);
    EXPECT_THROW(d.SetAlphamaps(4, 0, Grid3<float>(1, 1, 1)), std::out_of_range);
}

TEST(TerrainTest, SamplesTheSurfaceUnderAWorldPointRelativeToItsBase) {
    World world;
    auto data = std::make_shared<TerrainData>(Made(3, {20.0f, 10.0f, 20.0f}));
    Grid<float> h(3, 3, 0.5f);
    h(1, 2) = 1.0f;  // column 2, row 1: x = 20, z = 10 from the base
    data->SetHeights(0, 0, h);
    SceneObject* object = world.CreateObject("ground");
    object->transform().SetPosition({100.0f, 7.0f, -50.0f});
    Terrain* terrain = object->AddComponent<Terrain>();
    terrain->terrainData = data;

    EXPECT_FLOAT_EQ(terrain->SampleHeight({120.0f, 999.0f, -40.0f}), 10.0f);
    EXPECT_FLOAT_EQ(terrain->SampleHeight({105.0f, 0.0f, -45.0f}), 5.0f);
    EXPECT_EQ(Terrain::activeTerrain(), terrain);
    object->SetActive(false);
    EXPECT_EQ(Terrain::activeTerrain(), nullptr);
}

}  // namespace
