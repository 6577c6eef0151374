/*
 * Checks which camera counts as the main one and how world points map to the picture and back. The
 * fixture's world holds an input system, which supplies the screen size when a camera has no
 * aspect override. Projection tests use a 90 degree square view, where half the picture's extent
 * equals the distance, so expected values can be worked out by hand. The last test sends a point
 * to the screen and checks that the ray back passes through it.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace {

// Compares each axis on its own, so a failure shows which one is off; `what` names the case in the
// message.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class CameraTest : public ::testing::Test {
protected:
    World world;
    InputSystem input;

    CameraTest() { world.AddSystem(&input); }

    Camera* Make(const std::string& tag = "MainCamera", float depth = 0.0f) {
        SceneObject* o = world.CreateObject("cam");
        o->tag = tag;
        auto* c = o->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
};

TEST_F(CameraTest, MainIsTheDeepestEnabledMainCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Make("Untagged", 50.0f);  // not a main camera at all
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* low = Make("MainCamera", 0.0f);
    Camera* high = Make("MainCamera", 5.0f);
    Camera* marked = Make("Untagged", 3.0f);
    // The flag qualifies a camera without the tag, and depth 3 puts it between the other two.
    marked->isMain = true;
    EXPECT_EQ(Camera::main(), high);

    // Candidates are removed from the deepest down, each in a different way: inactive object,
    // disabled component, destroyed object. Each time the next depth must take over: 5, then 3,
    // then 0.
    high->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), marked);
    marked->enabled = false;
    EXPECT_EQ(Camera::main(), low);
    // Destruction waits for the end of a frame, so a step is needed before the last candidate is
    // gone.
    world.Destroy(&low->gameObject());
    world.Step(0.01f);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ViewportOfKnownPointsWithASquareNinetyDegreeView) {
    Camera* cam = Make();
    cam->fieldOfView = 90.0f;
    cam->aspectOverride = 1.0f;
    cam->transform().SetPosition({1, 2, 3});

    struct Case {
        glm::vec3 offset;
        glm::vec3 viewport;
    };
    // At distance 10 the view spans -10 .. 10 both ways.
    const Case cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}},    {{10, 0, 10}, {1.0f, 0.5f, 10}}, {{0, 10, 10}, {0.5f, 1.0f, 10}},
        {{5, -5, 10}, {0.75f, 0.25f, 10}}, {{-4, 2, 4}, {0.0f, 0.75f, 4}},
    };
    // Viewport x is 0.5 + offset.x / (2 * distance), and y likewise: offset (5, -5, 10) gives 0.5
    // + 5/20 = 0.75 and 0.5 - 5/20 = 0.25. The third component is the distance along the view, not
    // a normalised depth.
    for (const Case& c : cases) {
        ExpectNear(cam->WorldToViewportPoint(glm::vec3(1, 2, 3) + c.offset), c.viewport, "viewport");
    }
    EXPECT_LT(cam->WorldToViewportPoint({1, 2, -7}).z, 0.0f);  // behind the camera
}

TEST_F(CameraTest, TurnedCameraKeepsItsOwnRightOnTheRightOfThePicture) {
    Camera* cam = Make();
    cam->fieldOfView = 90.0f;
    cam->aspectOverride = 1.0f;
    cam->transform().SetRotation(MathUtil::Euler(0, 90, 0));  // facing +x; its right is -z
    ExpectNear(cam->WorldToViewportPoint({10, 0, 0}), {0.5f, 0.5f, 10}, "ahead");
    ExpectNear(cam->WorldToViewportPoint({10, 0, -10}), {1.0f, 0.5f, 10}, "right");
    // A negative x angle tilts the view upwards; the point (0, 10, 10) lies exactly 45 degrees
    // above the horizon, so it lands at mid-height.
    cam->transform().SetRotation(MathUtil::Euler(-45, 0, 0));  // pitched up: ahead-and-above is centred
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 10, 10}).y, 0.5f, 1e-4f);
}

TEST_F(CameraTest, ScreenPointsUseTheScreenSizeAndRaysPassBackThroughThem) {
    input.SetScreenSize(1280, 720);
    Camera* cam = Make();
    cam->transform().SetPosition({5, 10, -20});
    cam->transform().SetRotation(MathUtil::Euler(20, 30, 0));
    // No aspect override is set here, so the ratio must come from the input system's screen size.
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.0f / 720.0f);

    const glm::vec3 target(12, 3, 15);
    const glm::vec3 screen = cam->WorldToScreenPoint(target);
    const glm::vec3 viewport = cam->WorldToViewportPoint(target);
    EXPECT_NEAR(screen.x, viewport.x * 1280.0f, 1e-3f);
    EXPECT_NEAR(screen.y, viewport.y * 720.0f, 1e-3f);

    const Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    const glm::vec3 toTarget = target - ray.origin;
    // The dot product is the distance along the ray to the point nearest the target, which holds
    // only because the direction was just checked to have unit length.
    const glm::vec3 closest = ray.GetPoint(glm::dot(toTarget, ray.direction));
    EXPECT_LT(glm::length(closest - target), 1e-3f);
    // The ray starts on the near plane.
    EXPECT_NEAR(glm::dot(ray.origin - cam->transform().position(), cam->transform().forward()),
                cam->nearClipPlane, 1e-4f);
}

}  // namespace
