/*
 * Checks the meshes a River makes: a grid whose heights come from a texture, and a strip that
 * follows a recorded path. The grid tests set the texture and cell counts, call CreateMesh and
 * read the mesh from the river's own object. The strip tests set widths and repeatLength, record
 * points through SetPath, call CreateRiverMesh and read the mesh from a child object through
 * RiverObjects or WorldVertices. Strip vertices come in pairs, 2i and 2i + 1 for path sample i,
 * one on each bank. The last tests cover rebuilding, clean-up, short paths, a moved parent and the
 * debug drawing.
 */
#include <gtest/gtest.h>

#include "RiverFixture.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugDraw.h"
#include "platform/noise/PerlinNoise.h"
#include "platform/physics/MeshCollider.h"
#include "terrain/PathHelper.h"

namespace {

// Compares axis by axis, so a failure names the coordinate that is off; the tolerance holds for
// each axis, not for the distance.
void ExpectNear(const glm::vec3& expected, const glm::vec3& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

using RiverGrid = RiverFixture;

TEST_F(RiverGrid, TwoByOneGridHasSixVerticesAndFourTriangles) {
    // Red 0.0, 0.2, 0.4, 0.6 along the bottom row, 1.0 on the row above.
    auto texture = std::make_shared<Texture2D>(4, 2, glm::vec4(1.0f));
    texture->wrapMode = TextureWrapMode::Clamp;
    for (int x = 0; x < 4; ++x)
        texture->SetPixel(x, 0, glm::vec4(0.2f * static_cast<float>(x), 0, 0, 1));
    river->heightTexture = texture;
    river->xSize = 2;
    river->ySize = 1;
    river->offsetBetweenVert = glm::vec2(0.5f, 2.0f);
    river->maxTerrainHeight = 100.0f;
    river->CreateMesh();

    const Mesh& grid = *object->GetComponent<MeshFilter>()->sharedMesh;
    EXPECT_EQ(grid.name, "Procedural Grid");
    // Vertices run row by row, three to a row, so the cell at column 0 has corners 0, 1, 3 and 4
    // and is split into 0, 3, 1 and 1, 3, 4.
    EXPECT_EQ(grid.triangles(), (std::vector<int>{0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5}));
    ASSERT_EQ(grid.vertexCount(), 6);
    // Columns 0, 2 and 4 are read; 4 lies past the edge and clamps to 3. Row 2 clamps to 1.
    const float heights[] = {0.0f, 40.0f, 60.0f, 100.0f, 100.0f, 100.0f};
    for (int i = 0; i < 6; ++i) {
        // Index 5 gives column 2 and row 1, so its vertex is (1, 100, 2) after the offsets 0.5 and
        // 2.
        const float x = static_cast<float>(i % 3), y = static_cast<float>(i / 3);
        SCOPED_TRACE(i);
        ExpectNear(glm::vec3(0.5f * x, heights[i], 2.0f * y), grid.vertices()[static_cast<std::size_t>(i)],
                   0.5f);
        // Columns are divided by xSize and rows by ySize, so the texture spans the grid once, from
        // (0, 0) at vertex 0 to (1, 1) at vertex 5.
        EXPECT_EQ(grid.uv()[static_cast<std::size_t>(i)], glm::vec2(x / 2.0f, y));
        EXPECT_EQ(grid.tangents()[static_cast<std::size_t>(i)], glm::vec4(1, 0, 0, -1));
    }
    ASSERT_EQ(grid.normals().size(), 6u);
    // Heights run from 0 to 100; bounds taken before the vertices were raised would be flat.
    EXPECT_GT(grid.bounds().size().y, 99.0f);
}

TEST_F(RiverGrid, RepeatingTextureWrapsTheFarEdgeToTheFirstColumn) {
    auto texture = std::make_shared<Texture2D>(2, 1, glm::vec4(1.0f));
    texture->wrapMode = TextureWrapMode::Repeat;
    texture->SetPixel(0, 0, glm::vec4(0, 0, 0, 1));
    river->heightTexture = texture;
    river->xSize = 1;
    river->ySize = 1;
    river->maxTerrainHeight = 10.0f;
    river->CreateMesh();
    const auto& v = object->GetComponent<MeshFilter>()->sharedMesh->vertices();
    EXPECT_EQ(v[0].y, 0.0f);
    // A clamped read would stop at column 1, whose red is 1, and give a height of 10.
    EXPECT_EQ(v[1].y, 0.0f);  // column 2 wraps to column 0
}

TEST_F(RiverGrid, GridColliderIsOnWhileAPathIsDrawn) {
    // Before the grid exists the drawing calls leave a collider alone.
    auto* early = object->AddComponent<MeshCollider>();
    // Switched off by hand, so that a BeginDrawPath which enabled it without a grid would show.
    early->enabled = false;
    river->BeginDrawPath();
    EXPECT_FALSE(early->enabled);

    river->heightTexture = std::make_shared<Texture2D>(2, 2, glm::vec4(0.5f));
    river->xSize = 3;
    river->ySize = 2;
    river->CreateMesh();
    // The second build must reuse the collider: one is expected in total, counting the one added
    // above.
    river->CreateMesh();
    const std::vector<MeshCollider*> colliders = object->GetComponents<MeshCollider>();
    ASSERT_EQ(colliders.size(), 1u);
    MeshCollider& collider = *colliders.front();
    EXPECT_TRUE(collider.enabled);
    const Mesh& grid = *object->GetComponent<MeshFilter>()->sharedMesh;
    EXPECT_EQ(collider.vertices(), grid.vertices());
    // 3 × 2 cells, two triangles each, three indices per triangle.
    EXPECT_EQ(collider.indices().size(), 36u);

    river->EndDrawPath();
    EXPECT_FALSE(collider.enabled);
    river->BeginDrawPath();
    EXPECT_TRUE(collider.enabled);
}

using RiverStrip = RiverFixture;

TEST_F(RiverStrip, TwoPointsWithRatioThreeGiveSixVerticesStartingAThirdAlong) {
    const glm::vec3 a(2, 1, 3), b(2, 1, 12);
    auto material = std::make_shared<Material>();
    river->riverMat = material;
    river->repeatLength = 1.0f;
    SetPath({a, b});
    river->CreateRiverMesh();

    ASSERT_EQ(RiverObjects().size(), 1u);
    SceneObject& riverObject = *RiverObjects().front();
    // The object stands on the first recorded point, although the strip itself begins later, at
    // the first sample.
    EXPECT_EQ(riverObject.transform().position(), a);
    const Mesh& mesh = *riverObject.GetComponent<MeshFilter>()->sharedMesh;
    EXPECT_EQ(mesh.name, "RiverMesh");
    // Each pair is joined to the next by two triangles: pairs 0, 1 and 2, 3 give 0, 1, 2 and 2, 1,
    // 3.
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}));
    EXPECT_EQ(riverObject.GetComponent<MeshRenderer>()->sharedMaterial, material);
    ASSERT_EQ(mesh.normals().size(), 6u);
    ASSERT_EQ(mesh.tangents().size(), 6u);

    const std::vector<glm::vec3> v = WorldVertices();
    const glm::vec3 depth(0, -0.3f, 0);
    // The midpoint of a pair lies on the curve whatever the width. Here it is (2, 0.7, 6): a third
    // of the 9 units along z, and lowered by 0.3.
    ExpectNear(a + (b - a) / 3.0f + depth, 0.5f * (v[0] + v[1]));
    // The last sample has no forward direction: the strip ends in a point on the curve.
    ExpectNear(b + depth, v[4]);
    ExpectNear(b + depth, v[5]);
}

// Straight path along +z, so the side vector is -x and vertex 2i lies on the +x bank.
struct WidthCase {
    const char* name;
    float maxRiverWidth;
    float noiseScale;
    bool constantCurve;
    float expectedHalfWidth[3];  // at samples 0, 1 (of N = 3); the last is always 0
};

class RiverWidth : public RiverFixture, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(RiverWidth, HalfWidthFollowsBaseExpansionAndCurve) {
    const WidthCase& c = GetParam();
    river->maxRiverWidth = c.maxRiverWidth;
    river->riverRandomWidthWholeLengthScale = c.noiseScale;
    // A curve that stays at 1 takes the position along the river out of the width.
    if (c.constantCurve)
        river->riverWidthWholeLengthCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    river->repeatLength = 1.0f;
    SetPath({{5, 0, 0}, {5, 0, 9}});
    river->CreateRiverMesh();

    const std::vector<glm::vec3> v = WorldVertices();
    const float zs[] = {3.0f, 6.0f, 9.0f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float h = c.expectedHalfWidth[i];
        // The banks lie h to either side of the path at x = 5. At the last sample h is 0, so both
        // vertices fall on the same point.
        ExpectNear(glm::vec3(5 + h, -0.3f, zs[i]), v[static_cast<std::size_t>(2 * i)]);
        ExpectNear(glm::vec3(5 - h, -0.3f, zs[i]), v[static_cast<std::size_t>(2 * i + 1)]);
    }
}

// The half width is (base × (scale × noise + 1) + expansion) / 2, times the curve. BaseAndCurve at
// sample 1 gives (4 + 2) / 2 × 1/3 = 1. In ExpansionOnly the noise scale is 1, but the noise is
// multiplied by a base of 0 and drops out.
INSTANTIATE_TEST_SUITE_P(
    Cases, RiverWidth,
    ::testing::Values(
        // Defaults: zero base width, so only the expansion 2 shows, times the curve i / N.
        WidthCase{"ExpansionOnly", 0.0f, 1.0f, false, {0.0f, 1.0f / 3.0f, 0.0f}},
        // No noise, flat curve: (4 + 2) / 2 on every sample that has a direction.
        WidthCase{"FlatCurve", 4.0f, 0.0f, true, {3.0f, 3.0f, 0.0f}},
        WidthCase{"BaseAndCurve", 4.0f, 0.0f, false, {0.0f, 1.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return info.param.name; });

TEST_F(RiverStrip, NoiseWidensWithinItsRange) {
    river->maxRiverWidth = 4.0f;
    river->riverRandomWidthWholeLengthScale = 5.0f;
    river->riverRandomRadio = glm::vec2(0.37f, 0.37f);
    river->riverWidthWholeLengthCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    // Without the expansion the half width is 4 × (5 × noise + 1) / 2, so noise from 0 to 1 gives
    // 2 to 12, the limits tested below.
    river->riverExpandWidth = 0.0f;
    river->repeatLength = 1.0f;
    SetPath({{5, 0, 0}, {5, 0, 20}});
    river->amountRadio = 10;
    river->CreateRiverMesh();

    const std::vector<glm::vec3> v = WorldVertices();
    float smallest = 1e9f, largest = 0.0f;
    // Stops before the last pair, which has no width and would break the lower limit.
    for (std::size_t i = 0; i + 2 < v.size(); i += 2) {
        const float half = 0.5f * glm::distance(v[i], v[i + 1]);
        EXPECT_GE(half, 2.0f - 1e-4f);
        EXPECT_LE(half, 12.0f + 1e-4f);
        smallest = std::min(smallest, half);
        largest = std::max(largest, half);
    }
    EXPECT_GT(largest - smallest, 0.1f);  // the width varies along the river
}

// The noise is read at (x × radio.x, z × radio.y) of each sample: on a diagonal path with
// different factors, swapping the axes (or the factors) gives other widths.
TEST_F(RiverStrip, NoiseIsSampledAtTheSamplesXAndZ) {
    river->maxRiverWidth = 4.0f;
    river->riverRandomWidthWholeLengthScale = 5.0f;
    river->riverRandomRadio = glm::vec2(0.23f, 0.71f);
    river->riverWidthWholeLengthCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    river->riverExpandWidth = 0.0f;
    river->repeatLength = 1.0f;
    river->amountRadio = 6;
    const std::vector<glm::vec3> controls = {{1, 0, 2}, {9, 0, 5}, {12, 0, 14}};
    SetPath(controls);
    river->CreateRiverMesh();

    std::vector<glm::vec3> samples;
    // Takes the samples from the same helper with the same ratio of 6, so that sample i can be
    // matched with vertices 2i and 2i + 1.
    PathHelper::GetWayPoints(controls, 6, samples);
    const std::vector<glm::vec3> v = WorldVertices();
    ASSERT_EQ(v.size(), 2 * samples.size());
    float swappedDifference = 0.0f;
    // The last sample is left out, because its two vertices coincide whatever the noise says.
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3& w = samples[i];
        // Base 4, scale 5, no expansion and a curve of 1; a noise of 0.5 would give 4 × 3.5 / 2 =
        // 7.
        auto halfWidth = [&](float noise) { return 4.0f * (5.0f * noise + 1.0f) * 0.5f; };
        const float expected = halfWidth(PerlinNoise::Sample(w.x * 0.23f, w.z * 0.71f));
        EXPECT_NEAR(0.5f * glm::distance(v[2 * i], v[2 * i + 1]), expected, 1e-3f);
        swappedDifference = std::max(
            swappedDifference, std::abs(expected - halfWidth(PerlinNoise::Sample(w.z * 0.23f, w.x * 0.71f))));
    }
    EXPECT_GT(swappedDifference, 0.5f);  // the case tells the axes apart
}

TEST_F(RiverStrip, TextureRepeatsAlongTheSampledLength) {
    river->repeatLength = 2.0f;
    SetPath({{0, 0, 0}, {0, 0, 9}});
    river->CreateRiverMesh();
    // Samples at z = 3, 6, 9: the curve through them is 6 long, so v reaches 3.
    const Mesh& mesh = *RiverObjects().front()->GetComponent<MeshFilter>()->sharedMesh;
    // v is the distance from the first sample divided by repeatLength: 0 / 2, 3 / 2 and 6 / 2.
    const float expected[] = {0.0f, 1.5f, 3.0f};
    ASSERT_EQ(mesh.uv().size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(mesh.uv()[2 * i].y, expected[i], 1e-4f);
        EXPECT_EQ(mesh.uv()[2 * i].x, 0.0f);
        // u is 0 on one bank and 1 on the other, while v is the same across a pair, so the texture
        // does not shear.
        EXPECT_EQ(mesh.uv()[2 * i + 1], glm::vec2(1.0f, mesh.uv()[2 * i].y));
    }
}

TEST_F(RiverStrip, SingleSampleGivesFiniteCoordinates) {
    river->repeatLength = 1.0f;
    // Two points with a ratio of 1 give one sample, so the sampled length is 0. Dividing by that
    // length would give NaN, which the comparison with 0 below would catch.
    river->amountRadio = 1;
    SetPath({{0, 0, 0}, {0, 0, 9}});
    river->CreateRiverMesh();
    const Mesh& mesh = *RiverObjects().front()->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_EQ(mesh.vertexCount(), 2);
    // One pair has no neighbour to be joined to.
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_EQ(mesh.uv()[0], glm::vec2(0.0f, 0.0f));
}

using RiverBuild = RiverFixture;

TEST_F(RiverBuild, RebuildKeepsTheObjectAndANewPathMakesAnother) {
    river->repeatLength = 1.0f;
    SetPath({{0, 0, 0}, {0, 0, 9}});
    river->CreateRiverMesh();
    SceneObject* first = RiverObjects().front();
    const Mesh* firstMesh = first->GetComponent<MeshFilter>()->sharedMesh.get();
    // No path was drawn in between, so this build must refill the existing child with a new mesh
    // instead of adding a second one.
    river->CreateRiverMesh();
    ASSERT_EQ(RiverObjects().size(), 1u);
    EXPECT_EQ(RiverObjects().front(), first);
    EXPECT_NE(first->GetComponent<MeshFilter>()->sharedMesh.get(), firstMesh);

    // Drawing again starts a separate river: the first child stays, and the new one stands on the
    // first point of the new path, which shows that the old points are gone.
    SetPath({{4, 0, 0}, {4, 0, 9}});
    river->CreateRiverMesh();
    ASSERT_EQ(RiverObjects().size(), 2u);
    EXPECT_EQ(RiverObjects()[1]->transform().position(), glm::vec3(4, 0, 0));

    // Removes the children of both paths but keeps the recorded points, so the build below needs
    // no new SetPath.
    river->CreateMeshPrepare();
    EXPECT_EQ(object->transform().childCount(), 0);
    // After the clean-up a build makes a fresh object again.
    river->CreateRiverMesh();
    EXPECT_EQ(RiverObjects().size(), 1u);
}

TEST_F(RiverBuild, RiverObjectDestroyedElsewhereIsMadeAgain) {
    river->repeatLength = 1.0f;
    SetPath({{0, 0, 0}, {0, 0, 9}});
    river->CreateRiverMesh();
    // The object is gone at once, so the next build finds its earlier child dead and has to make
    // another rather than write to it.
    world.DestroyImmediate(RiverObjects().front());
    river->CreateRiverMesh();
    EXPECT_EQ(RiverObjects().size(), 1u);
}

TEST_F(RiverBuild, FewerThanTwoPointsBuildAndCarveNothing) {
    // Emptied first, so that the message found below comes from this build.
    Log::Clear();
    SetPath({{5, 0, 5}});
    river->CreateRiverMesh();
    EXPECT_TRUE(Log::Contains("points is empty!"));
    EXPECT_TRUE(RiverObjects().empty());
    // A carve would have lowered samples to 0; the untouched grid shows that the build gave up
    // before reaching the terrain.
    EXPECT_EQ(data->GetHeights(0, 0, kResolution, kResolution), Grid<float>(kResolution, kResolution, 0.5f));
}

TEST_F(RiverBuild, ParentPlacementIsUndoneInTheLocalVertices) {
    object->transform().SetPosition(glm::vec3(100, 0, 0));
    // Plain world coordinates stored as vertices would be moved by the transform again. The last
    // pair is used for the check because it lies on the curve, with no width to allow for.
    object->transform().SetLocalScale(glm::vec3(2.0f));
    river->repeatLength = 1.0f;
    SetPath({{0, 0, 0}, {0, 0, 9}});
    river->CreateRiverMesh();
    const std::vector<glm::vec3> v = WorldVertices();
    ExpectNear(glm::vec3(0, -0.3f, 9), v[4]);
}

TEST_F(RiverBuild, GizmosShowPointsAndTheWhiteCurve) {
    DebugDraw::Clear();
    // Set to green beforehand to tell the two apart: the spheres keep the current colour, while
    // the curve sets its own white.
    DebugDraw::SetColor(glm::vec4(0, 1, 0, 1));
    SetPath({{0, 0, 0}, {3, 0, 4}, {6, 0, 0}});
    river->OnDrawGizmos();
    ASSERT_EQ(DebugDraw::Spheres().size(), 3u);
    EXPECT_EQ(DebugDraw::Spheres()[1].center, glm::vec3(3, 0, 4));
    EXPECT_EQ(DebugDraw::Spheres()[1].radius, 0.5f);
    EXPECT_EQ(DebugDraw::Spheres()[1].color, glm::vec4(0, 1, 0, 1));
    ASSERT_EQ(DebugDraw::Lines().size(), 60u);
    EXPECT_EQ(DebugDraw::Lines().back().color, glm::vec4(1.0f));

    DebugDraw::Clear();
    river->showGizmos = false;
    river->OnDrawGizmos();
    EXPECT_TRUE(DebugDraw::Spheres().empty());
    EXPECT_TRUE(DebugDraw::Lines().empty());

    river->showGizmos = true;
    // One point still gets its sphere, but a curve needs two.
    SetPath({{1, 0, 1}});
    river->OnDrawGizmos();
    EXPECT_EQ(DebugDraw::Spheres().size(), 1u);
    EXPECT_TRUE(DebugDraw::Lines().empty());
    // The drawn shapes are kept statically, so they are cleared for the tests that follow.
    DebugDraw::Clear();
}

}  // namespace
