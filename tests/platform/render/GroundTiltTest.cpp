#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/render/DrawList.h"
#include "platform/render/GroundTilt.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/terrain/Terrain.h"

namespace {

// A vehicle-like object on a plane that rises along x: its drawn parts lean with the plane,
// its own transform stays upright.
class GroundTiltTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(33);
        data->SetSize({64, 32, 64});
        Grid<float> heights(33, 33);
        for (int row = 0; row < 33; ++row)
            for (int column = 0; column < 33; ++column)
                heights(row, column) = slope * static_cast<float>(column) / 32.0f;
        data->SetHeights(0, 0, heights);
        world.CreateObject("ground")->AddComponent<Terrain>()->terrainData = data;

        vehicle = world.CreateObject("vehicle");
        vehicle->transform().SetPosition({32, 0, 32});
        vehicle->AddComponent<GroundTilt>();
        SceneObject* hull = world.CreateObject("hull", &vehicle->transform());
        hull->transform().SetLocalPosition({0, 1, 0});
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
        mesh->SetTriangles({0, 1, 2});
        mesh->RecalculateBounds();
        hull->AddComponent<MeshFilter>()->sharedMesh = mesh;
        hull->AddComponent<MeshRenderer>();
    }
    glm::mat4 DrawnHull() {
        const RenderView view = RenderView::LookAt({32, 40, -20}, {32, 0, 32}, 60.0f, 640, 360);
        const DrawList list = DrawList::Build(world, view);
        EXPECT_EQ(list.opaque.size(), 1u);
        return list.opaque.empty() ? glm::mat4(1.0f) : list.opaque[0].models[0];
    }

    // Heights span 0 … 0.5 of 32 across 64 units: a rise of 16 in 64, about 14°.
    const float slope = 0.5f;
    World world;
    SceneObject* vehicle = nullptr;
};

TEST_F(GroundTiltTest, DrawnPartsLeanWithTheSlopeWhileTheObjectStaysUpright) {
    for (int i = 0; i < 60; ++i)
        world.Step(0.02f);
    const glm::vec3 up = glm::normalize(glm::vec3(DrawnHull() * glm::vec4(0, 1, 0, 0)));
    const glm::vec3 normal = glm::normalize(glm::vec3(-16.0f / 64.0f, 1.0f, 0.0f));
    EXPECT_GT(glm::dot(up, normal), 0.999f);
    EXPECT_EQ(vehicle->transform().up(), glm::vec3(0, 1, 0));
    // Turned about the object's own position: the pivot stays, the hull above it leans downhill.
    EXPECT_LT(DrawnHull()[3].x, 32.0f);
}

TEST_F(GroundTiltTest, ShownTiltIsLimitedAndFollowsTheGroundSmoothly) {
    GroundTilt* tilt = vehicle->GetComponent<GroundTilt>();
    tilt->maxAngle = 5.0f;
    world.Step(0.02f);
    EXPECT_NEAR(glm::degrees(glm::angle(tilt->tilt)), 5.0f, 0.1f);
    // Flat ground under it now: the lean eases off over a few frames, not at once.
    tilt->maxAngle = 0.0f;
    world.Step(0.02f);
    const float after = glm::degrees(glm::angle(tilt->tilt));
    EXPECT_GT(after, 0.5f);
    EXPECT_LT(after, 5.0f);
    for (int i = 0; i < 100; ++i)
        world.Step(0.02f);
    EXPECT_LT(glm::degrees(glm::angle(tilt->tilt)), 0.1f);
}

// The turn is worked out again when the ground under a still object is rewritten or the object
// moves onto other ground.
TEST_F(GroundTiltTest, TheTurnFollowsRewrittenGroundAndAMoveOntoOtherGround) {
    const GroundTilt* tilt = vehicle->GetComponent<GroundTilt>();
    auto data = world.FindObjectOfType<Terrain>()->terrainData;
    for (const bool rewrite : {true, false}) {
        SCOPED_TRACE(rewrite ? "ground rewritten" : "object moved");
        // The strip x < 16 is level from the start.
        data->SetHeights(0, 0, Grid<float>(33, 9, 0.0f));
        vehicle->transform().SetPosition({32, 0, 32});
        ASSERT_GT(glm::degrees(glm::angle(tilt->GroundTurn())), 10.0f);
        if (rewrite) {
            data->SetHeights(0, 0, Grid<float>(33, 33, 0.25f));
        } else {
            vehicle->transform().SetPosition({6, 0, 32});
        }
        EXPECT_LT(glm::degrees(glm::angle(tilt->GroundTurn())), 0.01f);
        // Put the slope back for the next case.
        Grid<float> heights(33, 33);
        for (int row = 0; row < 33; ++row)
            for (int column = 0; column < 33; ++column)
                heights(row, column) = slope * static_cast<float>(column) / 32.0f;
        data->SetHeights(0, 0, heights);
    }
}

}  // namespace
