/*
 * Checks how a world's objects become batches to draw: which are left out, how the rest are
 * grouped, and what light they get. A small scene ties a world to a headless renderer, and the
 * tests fill it and build a draw list straight from the world and the renderer's view. The first
 * test also steps the world, to see the renderer report the same totals as that list.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

std::shared_ptr<Mesh> Triangle() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m->SetTriangles({0, 1, 2});
    m->RecalculateBounds();
    return m;
}

struct Scene {
    World world;
    HeadlessRenderer renderer;
    // Shared by the objects Add makes, so among them only the material can split a batch.
    std::shared_ptr<Mesh> mesh = Triangle();
    std::shared_ptr<Material> red = std::make_shared<Material>();
    std::shared_ptr<Material> green = std::make_shared<Material>();

    Scene() {
        // The eye is 10 units back on the −z side looking towards +z, so objects near the origin
        // are in view and a z below −10 is behind it.
        renderer.view = RenderView::LookAt({0, 0, -10}, {0, 0, 0}, 60.0f, 640, 480);
        world.AddSystem(&renderer);
    }
    // Members are destroyed in reverse order, the renderer before the world, so it is taken out of
    // the world while both still exist.
    ~Scene() { world.RemoveSystem(&renderer); }

    SceneObject* Add(glm::vec3 at, const std::shared_ptr<Material>& material) {
        SceneObject* o = world.CreateObject("part");
        o->transform().SetPosition(at);
        o->AddComponent<MeshFilter>()->sharedMesh = mesh;
        o->AddComponent<MeshRenderer>()->sharedMaterial = material;
        return o;
    }
};

}  // namespace

TEST(DrawList, GroupsByMeshAndMaterialAndCullsOutsideTheView) {
    Scene s;
    for (int i = 0; i < 5; ++i)
        s.Add({i - 2.0f, 0, 0}, s.red);
    for (int i = 0; i < 3; ++i)
        s.Add({i - 1.0f, 2, 0}, s.green);
    s.Add({0, 0, -30}, s.red);   // behind the camera
    s.Add({500, 0, 0}, s.red);   // far to the side
    s.Add({0, 0, 2000}, s.red);  // past the far plane

    // Eleven objects go in: five red and three green in view make two batches, and the other three
    // are counted as culled.
    const DrawList list = DrawList::Build(s.world, s.renderer.view);
    ASSERT_EQ(list.opaque.size(), 2u);
    EXPECT_EQ(list.opaque[0].material, s.red.get());
    EXPECT_EQ(list.opaque[0].models.size(), 5u);
    EXPECT_EQ(list.opaque[1].models.size(), 3u);
    EXPECT_EQ(list.culled, 3);

    s.world.Step(0.016f);
    EXPECT_EQ(s.renderer.stats().drawCalls, 2);
    // One triangle per mesh, 5 + 3 objects drawn.
    EXPECT_EQ(s.renderer.stats().triangles, 8);
    EXPECT_EQ(s.renderer.stats().culled, 3);
}

TEST(DrawList, SkipsWhatCannotBeSeen) {
    Scene s;
    s.Add({0, 0, 0}, s.red)->SetActive(false);
    s.Add({0, 0, 0}, s.red)->GetComponent<MeshRenderer>()->enabled = false;
    s.Add({0, 0, 0}, nullptr);  // no material: drawn with the default one
    // Has both components but no mesh to draw, so it must add no batch; of the four objects here
    // only the one without a material is left.
    SceneObject* empty = s.world.CreateObject("no mesh");
    empty->AddComponent<MeshFilter>();
    empty->AddComponent<MeshRenderer>();

    const DrawList list = DrawList::Build(s.world, s.renderer.view);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_NE(list.opaque[0].material, nullptr);
    EXPECT_EQ(list.opaque[0].models.size(), 1u);
}

TEST(DrawList, TransparentMaterialsGoLastAndTheSunComesFromTheLight) {
    Scene s;
    auto glass = std::make_shared<Material>();
    glass->transparent = true;
    s.Add({0, 0, 0}, glass);
    SceneObject* sun = s.world.CreateObject("sun");
    sun->AddComponent<Light>()->intensity = 0.5f;
    // Aimed from its position at a point below, so the light's direction comes out as straight
    // down, y = −1.
    sun->transform().LookAt({0, -1, 0});

    const DrawList list = DrawList::Build(s.world, s.renderer.view);
    EXPECT_TRUE(list.opaque.empty());
    EXPECT_EQ(list.transparent.size(), 1u);
    EXPECT_NEAR(list.lightDirection.y, -1.0f, 1e-5f);
    // The light's colour is left at its default, so the intensity of 0.5 is what shows in the red
    // channel.
    EXPECT_NEAR(list.lightColor.r, 0.5f, 1e-5f);
}
