/*
 * Feeds hand-made SDL events to SdlKeyboardGamepad and checks the outcome at two levels. The first
 * test reads drive, aim and fire straight from the pad. The second runs a whole battle in which
 * the pad's state becomes touches on the input system, and looks at the tank's movement, its
 * turning and the shells in the world. There the pad is applied before each world step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <SDL.h>

#include "app/SdlKeyboardGamepad.h"
#include "battle/DataManager.h"
#include "battle/PlayerManager.h"
#include "content/BattleScene.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UISystem.h"
#include "support/SdlEvents.h"
#include "vehicles/Player.h"
#include "widgets/AudioManager.h"

namespace {

TEST(SdlKeyboardGamepadTest, KeysAndSticksMapToDriveAimAndFire) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        glm::vec2 drive, aim;
        bool fire;
    };
    const float d = 1.0f / std::sqrt(2.0f);
    // Raw axis values run to about 32767. A stick at 6000 (0.18) must read as zero, while -16384
    // must read as -0.5, so values outside the dead zone are not rescaled. The trigger must hold
    // fire at 12000 (0.37) and shoot at 30000 (0.92).
    const Case cases[] = {
        {"W", {Key(SDLK_w, true)}, {0, 1}, {0, 0}, false},
        {"down arrow and D", {Key(SDLK_DOWN, true), Key(SDLK_d, true)}, {d, -d}, {0, 0}, false},
        {"A and D cancel", {Key(SDLK_a, true), Key(SDLK_RIGHT, true)}, {0, 0}, {0, 0}, false},
        {"W pressed then released", {Key(SDLK_w, true), Key(SDLK_w, false)}, {0, 0}, {0, 0}, false},
        {"I and L", {Key(SDLK_i, true), Key(SDLK_l, true)}, {0, 0}, {1, 1}, false},
        {"J and K", {Key(SDLK_j, true), Key(SDLK_k, true)}, {0, 0}, {-1, -1}, false},
        {"space", {Key(SDLK_SPACE, true)}, {0, 0}, {0, 0}, true},
        {"left stick up and right (SDL's y grows down)",
         {Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)},
         {d, d},
         {0, 0},
         false},
        {"stick inside the dead zone", {Axis(SDL_CONTROLLER_AXIS_LEFTX, 6000)}, {0, 0}, {0, 0}, false},
        {"right stick half left", {Axis(SDL_CONTROLLER_AXIS_RIGHTX, -16384)}, {0, 0}, {-0.5f, 0}, false},
        {"trigger half pulled", {Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000)}, {0, 0}, {0, 0}, false},
        {"trigger pulled", {Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000)}, {0, 0}, {0, 0}, true},
    };
    // A fresh pad for each case keeps held keys and stick positions from leaking into the next
    // one.
    for (const Case& c : cases) {
        SdlKeyboardGamepad pad;
        for (const SDL_Event& e : c.events)
            EXPECT_TRUE(pad.Handle(e)) << c.what;
        EXPECT_NEAR(pad.drive().x, c.drive.x, 1e-3f) << c.what;
        EXPECT_NEAR(pad.drive().y, c.drive.y, 1e-3f) << c.what;
        EXPECT_NEAR(pad.aim().x, c.aim.x, 1e-3f) << c.what;
        EXPECT_NEAR(pad.aim().y, c.aim.y, 1e-3f) << c.what;
        EXPECT_EQ(pad.firing(), c.fire) << c.what;
    }
    // A key released while another window has the focus sends no key-up here, so losing focus must
    // itself let go of W, or the tank would drive on.
    SdlKeyboardGamepad pad;
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    pad.Handle(Key(SDLK_w, true));
    pad.Handle(focus);
    EXPECT_EQ(pad.drive(), glm::vec2(0.0f));
}

// A battle with two robots where the player has chosen a tank, played from the keyboard.
class KeyboardBattleTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 120.0f;

    // The order matters: systems join the world before any object exists, the managers get one
    // step before DataManager::instance is used, and playerNum is set before the scene is built.
    // The player is looked up only after the frames that follow JoinMatch, and stays null if none
    // has appeared, which the test asserts first.
    KeyboardBattleTest() {
        Log::SetEcho(false);
        for (EngineSystem* s : std::initializer_list<EngineSystem*>{&input, &ui, &physics})
            world.AddSystem(s);
        input.SetScreenSize(1280, 720);
        world.CreateObject("DataManager")->AddComponent<DataManager>();
        world.CreateObject("AudioManager")->AddComponent<AudioManager>();
        world.Step(kFrame);
        DataManager::instance->playerNum = 2;
        BattleScene::Options options;
        options.terrainSeed = 7;
        // The options are captured by copy, so the stored builder does not depend on this
        // constructor's local variable.
        world.RegisterScene(1, [options](World& w) { BattleScene::Build(w, options); });
        world.LoadSceneNow(1);
        Frames(10);
        PlayerManager::instance->JoinMatch(1);
        Frames(30);
        player = world.FindObjectOfType<Player>();
    }
    // Members are destroyed in reverse order, so the systems go before the world. Taking them out
    // here keeps the world from holding pointers to dead systems.
    ~KeyboardBattleTest() override {
        for (EngineSystem* s : std::initializer_list<EngineSystem*>{&physics, &ui, &input})
            world.RemoveSystem(s);
    }

    // Applying the pad first lets each step see the touches of its own frame. At 120 frames a
    // second, Frames(60) plays half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            pad.Apply(world, input, kFrame);
            world.Step(kFrame);
        }
    }
    float Yaw() const { return MathUtil::EulerAngles(player->GetComponent<Rigidbody>()->rotation()).y; }
    int Shells() const { return static_cast<int>(world.FindObjectsWithTag("Bullet").size()); }
    // A finger in its Ended or Canceled phase can still be listed, but counts as lifted here.
    bool Touching(int finger) const {
        const auto& t = input.touches();
        return std::any_of(t.begin(), t.end(), [&](const Touch& x) {
            return x.fingerId == finger && x.phase != TouchPhase::Ended && x.phase != TouchPhase::Canceled;
        });
    }

    World world;
    // Must stay declared before ui, which is constructed from it.
    InputSystem input;
    UISystem ui{input};
    Physics physics;
    SdlKeyboardGamepad pad;
    Player* player = nullptr;
};

TEST_F(KeyboardBattleTest, DrivesTurnsAndFiresThroughTheScreensControls) {
    ASSERT_NE(player, nullptr);
    const glm::vec3 start = player->transform().position();
    const glm::vec3 ahead = player->transform().forward();
    pad.Handle(Key(SDLK_w, true));
    Frames(120);
    pad.Handle(Key(SDLK_w, false));
    Frames(2);
    // Projecting onto the starting forward direction counts only progress straight ahead; sideways
    // drift adds nothing.
    const float travelled = glm::dot(player->transform().position() - start, ahead);
    EXPECT_GT(travelled, 3.0f);  // 5 units a second for about a second
    EXPECT_LT(travelled, 6.0f);

    // Fire held first, then aiming: the aiming finger still turns the tank while it fires.
    pad.Handle(Key(SDLK_SPACE, true));
    Frames(5);
    EXPECT_TRUE(Touching(SdlKeyboardGamepad::kFireFinger));
    const float yaw = Yaw();
    pad.Handle(Key(SDLK_l, true));
    Frames(60);
    // Gives the signed turn between -180 and 180 degrees, even across the wrap: from 350 to 20 the
    // sum is -150, which wraps to 210 and leaves 30. A turn the wrong way comes out negative and
    // fails.
    EXPECT_GT(MathUtil::Wrap360(Yaw() - yaw + 180.0f) - 180.0f, 10.0f);
    EXPECT_GT(Shells(), 0);
    EXPECT_TRUE(Touching(SdlKeyboardGamepad::kAimFinger));
    EXPECT_TRUE(Touching(SdlKeyboardGamepad::kFireFinger));

    // Letting go lifts both fingers and the firing stops.
    pad.Handle(Key(SDLK_l, false));
    pad.Handle(Key(SDLK_SPACE, false));
    Frames(3);
    EXPECT_FALSE(Touching(SdlKeyboardGamepad::kAimFinger));
    EXPECT_FALSE(Touching(SdlKeyboardGamepad::kFireFinger));
    EXPECT_FALSE(player->IsAutoFire());
}

}  // namespace
