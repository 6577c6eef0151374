#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TerrainTrees.h"
#include "platform/terrain/Terrain.h"

namespace {

class TerrainTreesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(5);
        data->SetSize({100, 20, 100});
        Grid<float> flat(5, 5, 0.5f);
        data->SetHeights(0, 0, flat);
        SceneObject* ground = world.CreateObject("Terrain");
        ground->transform().SetPosition({-50, 0, -50});
        ground->AddComponent<Terrain>()->terrainData = data;
        // Looking down on the whole tile from above.
        view = RenderView::LookAt({0, 150, -1}, {0, 0, 0}, 60.0f, 640, 480);
    }

    World world;
    std::shared_ptr<TerrainData> data;
    RenderView view;
};

TEST_F(TerrainTreesTest, PrototypeWithoutAModelDrawsTheBuiltInTreeOnTheSurface) {
    data->SetTreePrototypes({TreePrototype{}});
    data->AddTreeInstance({{0.5f, 0, 0.5f}, 1, 1, 0});
    data->AddTreeInstance({{0.25f, 0, 0.75f}, 1, 2, 0});
    DrawList list;
    TerrainTrees::AddTo(world, view, list);
    ASSERT_EQ(list.opaque.size(), 2u);  // trunk, crown: one batch each for every tree
    ASSERT_EQ(list.opaque[0].models.size(), 2u);
    // Standing at the tile's origin plus the normalised position, on the height of the ground.
    EXPECT_NEAR(glm::distance(glm::vec3(list.opaque[0].models[0][3]), glm::vec3(0, 10, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(glm::vec3(list.opaque[0].models[1][3]), glm::vec3(-25, 10, 25)), 0.0f, 1e-4f);
    // Height scale stretches y only.
    EXPECT_NEAR(glm::length(glm::vec3(list.opaque[0].models[1][1])), 2.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec3(list.opaque[0].models[1][0])), 1.0f, 1e-4f);
}

TEST_F(TerrainTreesTest, PrototypeTemplateMeshesArePlacedTurnedAndScaledByTheInstance) {
    SceneObject* templ = world.CreateTemplate("Pine");
    SceneObject* crown = world.CreateObject("crown", &templ->transform());
    crown->transform().SetLocalPosition({0, 2, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    mesh->RecalculateBounds();
    crown->AddComponent<MeshFilter>()->sharedMesh = mesh;
    crown->AddComponent<MeshRenderer>();
    data->SetTreePrototypes({TreePrototype{templ}});
    // A quarter turn about up, twice as wide and three times as tall.
    data->AddTreeInstance({{0.5f, 0, 0.5f}, 2, 3, 1.5707964f});
    DrawList list;
    TerrainTrees::AddTo(world, view, list);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].mesh, mesh.get());
    const glm::mat4& m = list.opaque[0].models.at(0);
    // The part sits 2 up in the template: 6 up after the height scale, above the ground at 10.
    EXPECT_NEAR(glm::distance(glm::vec3(m * glm::vec4(0, 0, 0, 1)), glm::vec3(0, 16, 0)), 0.0f, 1e-4f);
    // The model's +z turns to +x (yaw 90°), scaled by the width.
    EXPECT_NEAR(glm::distance(glm::vec3(m * glm::vec4(0, 0, 1, 0)), glm::vec3(2, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(TerrainTreesTest, TreesOutsideTheViewAreCulled) {
    data->SetTreePrototypes({TreePrototype{}});
    data->AddTreeInstance({{0.5f, 0, 0.5f}, 1, 1, 0});
    const RenderView away = RenderView::LookAt({0, 10, 0}, {0, 10, -100}, 60.0f, 640, 480);
    DrawList list;
    TerrainTrees::AddTo(world, away, list);
    EXPECT_TRUE(list.opaque.empty());
    EXPECT_EQ(list.culled, 2);
}

// A tree the camera stands in or just beside (a chase camera swinging through a crown) is not
// drawn; one a little further off is.
TEST_F(TerrainTreesTest, ATreeAroundTheEyeIsLeftOut) {
    data->SetTreePrototypes({TreePrototype{}});
    data->AddTreeInstance({{0.5f, 0, 0.5f}, 1, 1, 0});
    DrawList probe;
    TerrainTrees::AddTo(world, view, probe);
    ASSERT_EQ(probe.opaque.size(), 2u);
    const float top = probe.opaque[1].mesh->bounds().Transformed(probe.opaque[1].models[0]).max().y;
    struct Case {
        const char* where;
        glm::vec3 eye;
        bool drawn;
    };
    for (const Case& c : {Case{"inside the crown", {0.0f, top - 0.5f, 0.0f}, false},
                          Case{"half a unit over it", {0.0f, top + 0.5f, 0.0f}, false},
                          Case{"three units over it", {0.0f, top + 3.0f, 0.0f}, true}}) {
        SCOPED_TRACE(c.where);
        // Looking down past the tree's side, so the frustum alone would keep it.
        const RenderView near =
            RenderView::LookAt(c.eye, c.eye + glm::vec3(0.0f, -1.0f, 0.3f), 90.0f, 640, 480, 0.1f);
        DrawList list;
        TerrainTrees::AddTo(world, near, list);
        EXPECT_EQ(!list.opaque.empty(), c.drawn);
    }
}

}  // namespace
