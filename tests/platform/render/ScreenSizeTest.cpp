#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenSize.h"

namespace {

// A cube of side 2 (its bounds' sphere is 2√3 across) with a stand-in below `below` pixels.
std::shared_ptr<Mesh> Cube(float below) {
    auto cube = std::make_shared<Mesh>();
    cube->SetVertices({{-1, -1, -1}, {1, 1, 1}, {1, -1, 1}});
    cube->SetTriangles({0, 1, 2});
    cube->RecalculateBounds();
    auto standIn = std::make_shared<Mesh>(*cube);
    cube->SetCoarser({{standIn, below}});
    return cube;
}

const float kAcross = 2.0f * std::sqrt(3.0f);

}  // namespace

TEST(ScreenSize, PixelsFollowDistancePictureHeightAndScaleButNotTurning) {
    const auto cube = Cube(10.0f);
    // 90° of view: at distance d the picture's height spans 2d units.
    const RenderView view = RenderView::LookAt({0, 0, -20}, {0, 0, 0}, 90.0f, 640, 480);
    const ScreenSize full(view, 480), half(view, 240);
    const glm::mat4 at = glm::translate(glm::mat4(1.0f), {0, 0, 0});
    EXPECT_NEAR(full.Of(*cube, at), kAcross / 40.0f * 480.0f, 0.01f);
    EXPECT_NEAR(half.Of(*cube, at), kAcross / 40.0f * 240.0f, 0.01f);
    EXPECT_NEAR(full.Of(*cube, glm::translate(glm::mat4(1.0f), {0, 0, 20})), kAcross / 80.0f * 480.0f, 0.01f);
    EXPECT_NEAR(full.Of(*cube, glm::scale(at, glm::vec3(1, 3, 1))), 3.0f * kAcross / 40.0f * 480.0f, 0.01f);
    const glm::mat4 turned = glm::rotate(at, 0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    EXPECT_NEAR(full.Of(*cube, turned), full.Of(*cube, at), 1e-3f);
    // An eye inside the mesh sees it at full detail.
    EXPECT_GT(full.Of(*cube, glm::translate(glm::mat4(1.0f), {0, 0, -20.5f})), 1e6f);
}

TEST(ScreenSize, PicksTheCoarsestStandInWhoseThresholdTheSizeIsUnder) {
    auto fine = std::make_shared<Mesh>(), middle = std::make_shared<Mesh>(),
         coarse = std::make_shared<Mesh>();
    fine->SetCoarser({{middle, 32.0f}, {coarse, 14.0f}});
    const struct {
        float pixels;
        const Mesh* expected;
    } cases[] = {{200.0f, fine.get()},  {32.0f, fine.get()},   {31.9f, middle.get()},
                 {14.0f, middle.get()}, {13.9f, coarse.get()}, {0.0f, coarse.get()}};
    for (const auto& c : cases)
        EXPECT_EQ(&fine->AtPixels(c.pixels), c.expected) << c.pixels;
    EXPECT_EQ(&middle->AtPixels(0.0f), middle.get());  // no stand-ins of its own
}

// The same object on the same glass covers fewer pixels of a half-scale picture, so it may be
// drawn coarser there: the level of detail follows the pixels actually drawn.
TEST(ScreenSize, TheDrawListTakesTheStandInByThePicturesHeight) {
    World world;
    const auto cube = Cube(20.0f);
    SceneObject* o = world.CreateObject("cube");
    o->AddComponent<MeshFilter>()->sharedMesh = cube;
    o->AddComponent<MeshRenderer>();
    // 30 pixels across at 480 rows, 15 at 240.
    const float distance = kAcross * 480.0f / 30.0f / 2.0f;
    const RenderView view = RenderView::LookAt({0, 0, -distance}, {0, 0, 0}, 90.0f, 640, 480);
    const DrawList full = DrawList::Build(world, view);
    const DrawList half = DrawList::Build(world, view, 240);
    ASSERT_EQ(full.opaque.size(), 1u);
    ASSERT_EQ(half.opaque.size(), 1u);
    EXPECT_EQ(full.opaque[0].mesh, cube.get());
    EXPECT_EQ(half.opaque[0].mesh, cube->coarser()[0].mesh.get());
    EXPECT_EQ(half.opaque[0].models.size(), 1u);
}
