/*
 * Checks that a world-space label turns its forward axis to the main camera whenever the world is
 * stepped. The fixture places one label in a fresh world, and each test adds its cameras, steps a
 * frame and compares directions by dot product, where 1 means the same direction. Rotation is read
 * after a step because the component does its turning during the frame, not when a camera moves.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "widgets/LookAtCamera.h"

namespace {

class LookAtCameraTest : public ::testing::Test {
protected:
    // A world label 3 units above (2, 0, 5), as a vehicle carries it.
    void SetUp() override {
        label = RectTransform::Create(world, "Label");
        label->gameObject().AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
        label->sizeDelta = {3.0f, 1.0f};
        label->transform().SetPosition(kLabelAt);
        label->gameObject().AddComponent<LookAtCamera>();
    }

    Camera* AddCamera(glm::vec3 at) {
        SceneObject* o = world.CreateObject("Camera");
        o->transform().SetPosition(at);
        Camera* c = o->AddComponent<Camera>();
        c->isMain = true;
        return c;
    }

    static constexpr glm::vec3 kLabelAt{2.0f, 3.0f, 5.0f};
    World world;
    RectTransform* label = nullptr;
};

TEST_F(LookAtCameraTest, ForwardPointsAtTheMainCameraWhereverItMoves) {
    Camera* camera = AddCamera({0, 0, 0});
    // The last place is offset (0.5, 22, 0) from the label, about 1.3 degrees from straight up, so
    // the view direction is almost parallel to the up hint and the level check below is at its
    // hardest.
    const glm::vec3 places[] = {{2, 10, -20}, {-30, 3, 5}, {2, 3, 40}, {9, -4, 1}, {2.5f, 25, 5}};
    for (const glm::vec3& at : places) {
        camera->transform().SetPosition(at);
        world.Step(1.0f / 60.0f);
        const glm::vec3 towards = glm::normalize(at - kLabelAt);
        EXPECT_NEAR(glm::dot(label->transform().forward(), towards), 1.0f, 1e-4f)
            << at.x << "," << at.y << "," << at.z;
        // Upright: the label's right axis stays level with the world's up as the hint.
        EXPECT_NEAR(label->transform().right().y, 0.0f, 1e-4f);
        // Only the rotation changes.
        EXPECT_NEAR(glm::distance(label->transform().position(), kLabelAt), 0.0f, 1e-5f);
        EXPECT_EQ(label->sizeDelta, glm::vec2(3.0f, 1.0f));
    }
}

TEST_F(LookAtCameraTest, FollowsTheMainCameraWithTheHighestDepth) {
    AddCamera({-20, 3, 5});
    Camera* chase = AddCamera({2, 3, -30});
    // Both cameras are marked main, so depth decides. The chase camera lies straight along -z from
    // the label; following the other one would give (-1, 0, 0) and a dot product of 0.
    chase->depth = 10.0f;
    world.Step(1.0f / 60.0f);
    EXPECT_NEAR(glm::dot(label->transform().forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-4f);
}

TEST_F(LookAtCameraTest, KeepsItsRotationWithoutAMainCamera) {
    Camera* camera = AddCamera({2, 3, 30});
    world.Step(1.0f / 60.0f);
    const glm::quat turned = label->transform().rotation();
    camera->isMain = false;
    // If the label still followed this camera, the move would swing it from +z to roughly -x,
    // which the quaternion comparison would catch.
    camera->transform().SetPosition({-40, 0, 5});
    world.Step(1.0f / 60.0f);
    EXPECT_NEAR(glm::dot(turned, label->transform().rotation()), 1.0f, 1e-6f);
}

TEST_F(LookAtCameraTest, CopiesOfATemplateTurnOnTheirOwn) {
    AddCamera({2, 3, -30});
    SceneObject* templ = world.CreateTemplate("LabelTemplate");
    templ->AddComponent<RectTransform>();
    templ->AddComponent<LookAtCamera>();
    // The copies stand on opposite sides of the camera's x, so a rotation shared between them
    // could not satisfy both expectations.
    SceneObject* a = world.Instantiate(*templ, {20, 3, 0}, glm::quat(1, 0, 0, 0));
    SceneObject* b = world.Instantiate(*templ, {-20, 3, 0}, glm::quat(1, 0, 0, 0));
    world.Step(1.0f / 60.0f);
    EXPECT_NEAR(
        glm::dot(a->transform().forward(), glm::normalize(glm::vec3(2, 3, -30) - glm::vec3(20, 3, 0))), 1.0f,
        1e-4f);
    EXPECT_NEAR(
        glm::dot(b->transform().forward(), glm::normalize(glm::vec3(2, 3, -30) - glm::vec3(-20, 3, 0))), 1.0f,
        1e-4f);
}

}  // namespace
