#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "platform/core/MathUtil.h"
#include "platform/core/Pause.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Player.h"

namespace {

// A tank player on a screen 1081 pixels wide, with the player's options set by hand.
class PlayerOptionsTest : public VehicleWorld {
protected:
    PlayerOptionsTest() {
        input.SetScreenSize(1081, 600);
        Floor();
        SceneObject* o =
            world.Instantiate(*templates.player[1], {100.0f, 0.05f, 100.0f}, glm::quat(1, 0, 0, 0));
        player = o->GetComponent<Player>();
        player->crosshair = Crosshair();
        Frames(1);
    }
    float Yaw() const { return MathUtil::EulerAngles(player->GetComponent<Rigidbody>()->rotation()).y; }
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
};

TEST_F(PlayerOptionsTest, SensitivityScalesTheTurnPerPixel) {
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

TEST_F(PlayerOptionsTest, InvertedAimLowersTheGunOnAnUpwardDrag) {
    const float lift = Drag({800.0f, 300.0f}, {0.0f, 5.0f}).second;
    EXPECT_GT(lift, 0.0f);
    player->invertAim = true;
    const float inverted = Drag({800.0f, 300.0f}, {0.0f, 5.0f}).second;
    EXPECT_NEAR(inverted, -lift, 1e-3f);
    // The body's turn does not change side.
    EXPECT_GT(Drag({800.0f, 300.0f}, {3.0f, 0.0f}).first, 0.0f);
}

TEST_F(PlayerOptionsTest, LeftHandedAimsOnTheMirroredHalf) {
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

TEST_F(PlayerOptionsTest, NothingTurnsOrFiresWhileScaledTimeStandsStill) {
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
