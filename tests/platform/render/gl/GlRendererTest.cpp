#include "GlFixture.h"

#include "app/LeakSuppressions.h"
#include "platform/render/Light.h"
#include "platform/terrain/Terrain.h"

TB_WINDOWED_SANITIZER_OPTIONS

namespace {

bool Near(glm::vec4 a, glm::vec4 b) {
    return glm::distance(glm::vec3(a), glm::vec3(b)) < 0.05f;
}

}  // namespace

TEST_F(GlFixture, MeshesShowTheirMaterialColoursOverTheSky) {
    // The camera looks along +z, so world +x is on the left of the picture.
    Square({3, 0, 0}, {1, 0, 0, 1});
    Square({-3, 0, 0}, {0, 1, 0, 1});
    const Texture2D image = Frame();
    image.SavePNG(::testing::TempDir() + "render_meshes.png");

    EXPECT_TRUE(Near(PixelAt(image, renderer.view, {3, 0, 0}), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(PixelAt(image, renderer.view, {-3, 0, 0}), {0, 1, 0, 1}));
    // Between them the sky: bluish, neither red nor green.
    const glm::vec4 sky = PixelAt(image, renderer.view, {0, 0, 0});
    EXPECT_GT(sky.b, sky.r);
    EXPECT_FALSE(Near(sky, {1, 0, 0, 1}) || Near(sky, {0, 1, 0, 1}));
    // The picture is right side up: the top row is sky higher above the horizon than the bottom row.
    EXPECT_NE(image.GetPixel(0, image.height() - 1), image.GetPixel(0, 0));
}

TEST_F(GlFixture, LitSurfacesDarkenAwayFromTheSun) {
    SceneObject* lit = Square({0, 0, 0}, {1, 1, 1, 1});
    lit->GetComponent<MeshRenderer>()->sharedMaterial->unlit = false;
    SceneObject* sun = world->CreateObject("sun");
    sun->AddComponent<Light>()->ambient = glm::vec4(0.2f, 0.2f, 0.2f, 1);
    // Light travelling along +z comes from behind the camera onto the side it sees; along −z it
    // reaches only the far side, leaving the ambient light.
    sun->transform().LookAt({0, 0, 1});
    const float facing = PixelAt(Frame(), renderer.view, {0, 0, 0}).r;
    sun->transform().LookAt({0, 0, -1});
    const float away = PixelAt(Frame(), renderer.view, {0, 0, 0}).r;
    EXPECT_GT(facing, 0.9f);
    EXPECT_NEAR(away, 0.2f, 0.03f);
}

TEST_F(GlFixture, MeshDataIsSentOnlyWhenItChanges) {
    auto mesh = SquareMesh();
    for (int i = 0; i < 30; ++i)
        Square({i * 0.1f - 1.5f, 0, 0}, {0, 0, 1, 1}, mesh);
    Frame();
    const RenderStats first = renderer.stats();
    EXPECT_EQ(first.meshBytes, 4u * 12 * sizeof(float) + 6 * sizeof(unsigned));
    // 30 squares share the mesh but each has its own material: one call per material.
    EXPECT_EQ(first.drawCalls, 30);
    EXPECT_EQ(first.triangles, 60);

    Frame();
    EXPECT_EQ(renderer.stats().meshBytes, 0u);

    mesh->SetVertices({{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}});
    Frame();
    EXPECT_EQ(renderer.stats().meshBytes, first.meshBytes);
}

TEST_F(GlFixture, RepeatedMeshesWithOneMaterialAreOneInstancedCall) {
    auto mesh = SquareMesh();
    SceneObject* first = Square({0, 0, 0}, {1, 1, 0, 1}, mesh);
    auto shared = first->GetComponent<MeshRenderer>()->sharedMaterial;
    for (int i = 1; i < 50; ++i) {
        Square({(i % 10) - 5.0f, (i / 10) - 2.0f, 0}, {1, 1, 1, 1}, mesh)
            ->GetComponent<MeshRenderer>()
            ->sharedMaterial = shared;
    }
    const Texture2D image = Frame();
    EXPECT_EQ(renderer.stats().drawCalls, 1);
    EXPECT_EQ(renderer.stats().instances, 50);
    // Instances land where their own transforms put them.
    EXPECT_TRUE(Near(PixelAt(image, renderer.view, {-4, -2, 0}), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelAt(image, renderer.view, {4, 2, 0}), {1, 1, 0, 1}));
}

TEST_F(GlFixture, ACraterRedrawsTheTerrainAndSendsOnlyTheWrittenRectangle) {
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(33);
    data->SetSize({32, 10, 32});
    world->CreateObject("ground")->AddComponent<Terrain>()->terrainData = data;
    SceneObject* sun = world->CreateObject("sun");
    sun->AddComponent<Light>();
    sun->transform().LookAt({0.3f, -1, 0.2f});
    renderer.view = RenderView::LookAt({16, 30, 4}, {16, 0, 16}, 60.0f, kWidth, kHeight);

    const Texture2D flat = Frame();
    const std::size_t whole = 33u * 33 * 12 * sizeof(float) + 32u * 32 * 6 * sizeof(unsigned);
    EXPECT_EQ(renderer.stats().meshBytes, whole);
    Frame();
    EXPECT_EQ(renderer.stats().meshBytes, 0u);

    // A 3 × 3 pit at columns 15 … 17, rows 15 … 17; its normals reach one sample further.
    Grid<float> pit(3, 3, 0.0f);
    data->SetHeights(0, 0, Grid<float>(33, 33, 0.5f));
    Frame();
    data->SetHeights(15, 15, pit);
    const Texture2D cratered = Frame();
    EXPECT_EQ(renderer.stats().meshBytes, 5u * 5 * 12 * sizeof(float));
    cratered.SavePNG(::testing::TempDir() + "render_crater.png");

    const glm::vec4 before = PixelAt(flat, renderer.view, {16, 0, 16});
    const glm::vec4 pitWall = PixelAt(cratered, renderer.view, {16.5f, 2.5f, 17.5f});
    EXPECT_GT(glm::distance(before, pitWall), 0.05f);
}

TEST_F(GlFixture, RenderScaleShrinksTheSceneTargetAndNotTheOverlay) {
    // Off the middle both ways, so a picture stretched mirrored or upside down misses it.
    Square({3, 2, 0}, {1, 0, 0, 1});
    glm::ivec4 worldViewport{0}, overlayViewport{0};
    renderer.AddWorldPass(
        [&](const RenderView&, RenderStats&) { glGetIntegerv(GL_VIEWPORT, &worldViewport.x); });
    renderer.AddOverlayPass(
        [&](const RenderView&, RenderStats&) { glGetIntegerv(GL_VIEWPORT, &overlayViewport.x); });
    const int w = window->drawableWidth(), h = window->drawableHeight();

    Frame();
    EXPECT_EQ(renderer.sceneSize(), glm::ivec2(w, h));
    EXPECT_EQ(worldViewport, glm::ivec4(0, 0, w, h));

    // The smaller picture is stretched over the whole window: the square stays where it was,
    // repeated pixels at half, filtered ones at three quarters.
    for (const float scale : {0.5f, 0.75f}) {
        SCOPED_TRACE(scale);
        renderer.renderScale = scale;
        const Texture2D image = Frame();
        const glm::ivec2 scene(glm::round(glm::vec2(w, h) * scale));
        EXPECT_EQ(renderer.sceneSize(), scene);
        EXPECT_EQ(worldViewport, glm::ivec4(0, 0, scene));
        EXPECT_EQ(overlayViewport, glm::ivec4(0, 0, w, h));
        EXPECT_EQ(image.width(), w);
        EXPECT_TRUE(Near(PixelAt(image, renderer.view, {3, 2, 0}), {1, 0, 0, 1}));
        EXPECT_FALSE(Near(PixelAt(image, renderer.view, {-3, 2, 0}), {1, 0, 0, 1}));
        EXPECT_FALSE(Near(PixelAt(image, renderer.view, {3, -2, 0}), {1, 0, 0, 1}));
    }

    // At exactly half each scene pixel covers a 2 x 2 block unblended, the square's edges and the
    // sky's gradient alike.
    renderer.renderScale = 0.5f;
    const Texture2D half = Frame();
    int blended = 0;
    for (int y = 0; y + 1 < h; y += 2) {
        for (int x = 0; x + 1 < w; x += 2) {
            const glm::vec4 p = half.GetPixel(x, y);
            blended += p != half.GetPixel(x + 1, y) || p != half.GetPixel(x, y + 1) ||
                       p != half.GetPixel(x + 1, y + 1);
        }
    }
    EXPECT_EQ(blended, 0);

    // Below the range counts as its lower end.
    renderer.renderScale = 0.1f;
    Frame();
    EXPECT_EQ(renderer.sceneSize(), glm::ivec2(w / 2, h / 2));
}
