/*
 * Feeds key and gamepad events to the running application and checks that aiming with them turns a
 * vehicle but chooses nothing on an open panel. Each case goes through the menu's map panel, then
 * the battle's vehicle panel, then a live tank, with the same input held each time. The first two
 * stages must leave everything as it was; the last must change the tank's yaw.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <SDL.h>

#include "AppFixture.h"
#include "battle/Begin.h"
#include "battle/PlayerManager.h"
#include "battle/Settings.h"
#include "content/GameScenes.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/Rigidbody.h"
#include "support/ScratchStore.h"
#include "support/SdlEvents.h"
#include "vehicles/Player.h"

namespace {

// The keyboard's and the gamepad's aim in a real window: they steer a live vehicle and never
// press the menu's or the choice panel's cards that lie where the aiming finger goes down.
class AppKeyboardTest : public AppFixture {
protected:
    struct Aim {
        const char* what;
        SDL_Event press, release;
        bool leftHanded;
    };

    // The events are copied because SDL_PushEvent wants a non-const pointer. The three frames
    // after the release let it take effect before the caller checks.
    void Hold(const Aim& aim, int frames) {
        SDL_Event press = aim.press;
        SDL_PushEvent(&press);
        Frames(frames);
        SDL_Event release = aim.release;
        SDL_PushEvent(&release);
        Frames(3);
    }
    float Yaw(const Player& p) const {
        return MathUtil::EulerAngles(p.GetComponent<Rigidbody>()->rotation()).y;
    }

    ScratchStore store{"app-keyboard-test"};
};

TEST_F(AppKeyboardTest, AimKeysAndStickSteerTheVehicleButPressNoPanel) {
    const Aim cases[] = {
        {"L, right-handed", Key(SDLK_l, true), Key(SDLK_l, false), false},
        {"right stick left, left-handed", Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768),
         Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0), true},
    };
    Start(AppOptions{});
    Frames(1);
    for (const Aim& aim : cases) {
        // Set before the scenes are loaded, so both are built with this case's handedness.
        Settings::SetLeftHanded(aim.leftHanded);
        app.world().LoadSceneNow(GameScenes::Menu);
        Frames(2);
        Tap("Start");
        Begin* menu = app.world().FindObjectOfType<Begin>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->map_panel->activeSelf()) << aim.what;
        Hold(aim, 3);
        ASSERT_EQ(app.world().activeScene(), GameScenes::Menu) << aim.what;
        // A pressed card could have asked for a scene that is not active yet, which the check
        // above would miss.
        ASSERT_FALSE(app.world().sceneLoadPending()) << aim.what;
        EXPECT_TRUE(menu->map_panel->activeSelf()) << aim.what;

        // Loaded directly, as no map card may have been pressed.
        app.world().LoadSceneNow(GameScenes::Battle);
        Frames(3);
        PlayerManager* spawner = PlayerManager::instance.Get();
        ASSERT_NE(spawner, nullptr);
        ASSERT_TRUE(spawner->chooseCarPannel->activeSelf()) << aim.what;
        Hold(aim, 3);
        EXPECT_TRUE(spawner->chooseCarPannel->activeSelf()) << aim.what;
        EXPECT_EQ(spawner->CurrentPlayer(), nullptr) << aim.what;

        // Once a tank is chosen the same input turns it.
        Tap("choose_tank");
        Frames(10);
        Player* tank = spawner->CurrentPlayer();
        ASSERT_NE(tank, nullptr) << aim.what;
        const float yaw = Yaw(*tank);
        Hold(aim, 20);
        // The shortest turn between the two yaws: from 358 to 3 degrees the difference is -355,
        // which becomes 185 after adding 180 and wrapping, and so 5.
        EXPECT_GT(std::abs(MathUtil::Wrap360(Yaw(*tank) - yaw + 180.0f) - 180.0f), 2.0f) << aim.what;
    }
}

}  // namespace
