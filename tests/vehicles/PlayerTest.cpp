#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "platform/camera/Camera.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Pause.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Player.h"

namespace {

// A tank player on a screen 1081 pixels wide, turned by fingers.
class PlayerTest : public VehicleWorld {
protected:
    PlayerTest() {
        input.SetScreenSize(1081, 600);
        Floor();
        SceneObject* o =
            world.Instantiate(*templates.player[1], {100.0f, 0.05f, 100.0f}, glm::quat(1, 0, 0, 0));
        player = o->GetComponent<Player>();
        player->crosshair = Crosshair();
        Frames(1);
    }
    float Yaw() const { return MathUtil::EulerAngles(player->GetComponent<Rigidbody>()->rotation()).y; }
    // Degrees the body turns in the frame after every finger moved by `dx`.
    float TurnFromDrag(const std::vector<int>& fingers, float dx) {
        for (int f : fingers)
            input.Move(f, at[f] += glm::vec2(dx * (f + 1), 0.0f));
        Frames(1);
        const float before = Yaw();
        Frames(1);
        return MathUtil::Wrap360(Yaw() - before + 180.0f) - 180.0f;
    }
    void Down(int finger, glm::vec2 p) {
        at[finger] = p;
        input.Down(finger, p);
        Frames(1);
    }
    // Body turn and lift of the launch direction in the frame after one finger at `from` moved by `by`.
    std::pair<float, float> Drag(glm::vec2 from, glm::vec2 by) {
        input.Down(0, from);
        Frames(1);
        input.Move(0, from + by);
        Frames(1);
        const float yaw = Yaw();
        const float lift = player->GetGunShootFx().y;
        Frames(1);
        input.Up(0, from + by);
        Frames(2);
        return {MathUtil::Wrap360(Yaw() - yaw + 180.0f) - 180.0f, player->GetGunShootFx().y - lift};
    }

    Player* player = nullptr;
    glm::vec2 at[4];
};

TEST_F(PlayerTest, OnlyTheFirstTouchRightOfHalfTheWidthAims) {
    // Dragged onto x 540, which is not right of 540.
    Down(0, {542.0f, 300.0f});
    EXPECT_NEAR(TurnFromDrag({0}, -2.0f), 0.0f, 1e-4f);
    input.Up(0, at[0]);
    Frames(1);
    // Dragged onto x 541.
    Down(0, {539.0f, 300.0f});
    EXPECT_NEAR(TurnFromDrag({0}, 2.0f), 0.6f, 1e-3f);
    // A second right-half finger, dragged twice as far, is not looked at.
    Down(1, {900.0f, 300.0f});
    EXPECT_NEAR(TurnFromDrag({0, 1}, 2.0f), 0.6f, 1e-3f);
    // Drags beyond 10 pixels a frame count as 10.
    EXPECT_NEAR(TurnFromDrag({0}, 25.0f), 3.0f, 1e-3f);
    EXPECT_NEAR(TurnFromDrag({0}, -25.0f), -3.0f, 1e-3f);
    // No finger on the right half: the turn stops at once.
    input.Up(0, at[0]);
    input.Up(1, at[1]);
    Frames(1);
    EXPECT_NEAR(TurnFromDrag({}, 0.0f), 0.0f, 1e-4f);
}

TEST_F(PlayerTest, LiftingTheAimingFingerStopsFireButALeftHalfOneDoesNot) {
    Down(0, {200.0f, 100.0f});  // joystick side
    Down(1, {800.0f, 300.0f});
    player->OpenAutoFire();
    input.Up(0, at[0]);
    Frames(2);
    EXPECT_TRUE(player->IsAutoFire());
    input.Up(1, at[1]);
    Frames(1);
    EXPECT_FALSE(player->IsAutoFire());
}

TEST_F(PlayerTest, CrosshairColouredByWhatTheMuzzleSeesAndPlacedOnTheView) {
    Image* image = player->crosshair->gameObject().GetComponentInChildren<Image>();
    RectTransform* mark = player->crosshair->gameObject().GetComponent<RectTransform>();
    const glm::vec3 muzzle = player->muzzle->position();
    const glm::vec3 ahead = player->muzzle->forward();
    // A camera at the muzzle looking along it: every hit lies at the centre of the view.
    SceneObject* eye = world.CreateObject("eye");
    eye->transform().SetPositionAndRotation(muzzle - ahead, MathUtil::LookRotation(ahead));
    auto* cam = eye->AddComponent<Camera>();
    cam->isMain = true;
    cam->depth = 100.0f;
    struct Case {
        int layer;  // -1: nothing ahead
        const char* tag;
        glm::vec4 colour;
    };
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, white{1, 1, 1, 1};
    const Case cases[] = {{Layers::Enemy, "Untagged", red},
                          {Layers::Player, "Untagged", green},
                          {Layers::Default, "Bullet", green},
                          {Layers::Terrain, "Untagged", white},
                          {-1, "Untagged", white},
                          {Layers::Enemy, "Untagged", red},
                          {-1, "Untagged", red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layer << " " << c.tag);
        mark->anchoredPosition = {33.0f, 44.0f};
        SceneObject* thing = nullptr;
        if (c.layer >= 0) {
            thing = world.CreateObject("thing");
            thing->layer = c.layer;
            thing->tag = c.tag;
            thing->AddComponent<BoxCollider>()->size = {3, 3, 1};
            thing->transform().SetPosition(muzzle + ahead * 15.0f);
        }
        Frames(1);
        EXPECT_EQ(image->color, c.colour);
        const bool moved = c.layer >= 0 && std::string(c.tag) != "Bullet";
        if (moved) {
            // The tank settles on the floor a little after the camera was placed.
            EXPECT_NEAR(mark->anchoredPosition.x, 0.0f, 2.0f);
            EXPECT_NEAR(mark->anchoredPosition.y, 0.0f, 2.0f);
        } else {
            EXPECT_EQ(mark->anchoredPosition, glm::vec2(33.0f, 44.0f));
        }
        if (thing)
            world.DestroyImmediate(thing);
    }
}

TEST_F(PlayerTest, SensitivityScalesTheTurnPerPixel) {
    struct Case {
        float sensitivity;
        float pixels;
        float degrees;
    };
    // 0.3 degrees a pixel at 1; the 10-pixel clamp of a frame's drag comes first.
    const Case cases[] = {{1.0f, 4.0f, 1.2f}, {0.25f, 4.0f, 0.3f}, {2.0f, 4.0f, 2.4f},
                          {4.0f, 4.0f, 4.8f}, {2.0f, 25.0f, 6.0f}, {0.5f, -8.0f, -1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensitivity);
        player->aimSensitivity = c.sensitivity;
        EXPECT_NEAR(Drag({800.0f, 300.0f}, {c.pixels, 0.0f}).first, c.degrees, 2e-3f);
    }
}

TEST_F(PlayerTest, InvertedAimLowersTheGunOnAnUpwardDrag) {
    const float lift = Drag({800.0f, 300.0f}, {0.0f, 5.0f}).second;
    EXPECT_GT(lift, 0.0f);
    player->invertAim = true;
    const float inverted = Drag({800.0f, 300.0f}, {0.0f, 5.0f}).second;
    EXPECT_NEAR(inverted, -lift, 1e-3f);
    // The body's turn does not change side.
    EXPECT_GT(Drag({800.0f, 300.0f}, {3.0f, 0.0f}).first, 0.0f);
}

TEST_F(PlayerTest, LeftHandedAimsOnTheMirroredHalf) {
    // Right-handed: x 541 aims, x 540 does not; left-handed it is the mirror image.
    struct Case {
        bool leftHanded;
        float x;
        bool aims;
    };
    const Case cases[] = {{false, 541.0f, true}, {false, 540.0f, false}, {false, 100.0f, false},
                          {true, 540.0f, true},  {true, 541.0f, false},  {true, 100.0f, true},
                          {true, 1000.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.leftHanded) + " at " + std::to_string(c.x));
        player->leftHanded = c.leftHanded;
        // Dragged in y only, so the touch stays on its column.
        const float lift = Drag({c.x, 300.0f}, {0.0f, 5.0f}).second;
        EXPECT_EQ(lift > 1e-4f, c.aims);
    }
}

TEST_F(PlayerTest, NothingTurnsOrFiresWhileScaledTimeStandsStill) {
    Pause::Hold(Pause::Reason::Player);
    player->OpenAutoFire();
    EXPECT_NEAR(Drag({800.0f, 300.0f}, {5.0f, 5.0f}).first, 0.0f, 1e-5f);
    EXPECT_TRUE(world.FindObjectsWithTag("Bullet").empty());
    Pause::Release(Pause::Reason::Player);
    player->OpenAutoFire();
    Frames(2);
    EXPECT_FALSE(world.FindObjectsWithTag("Bullet").empty());
}

}  // namespace
