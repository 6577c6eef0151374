/*
 * Plays the battle through the whole application and checks the outcome in the world's objects,
 * the terrain heights and a captured picture. SetUp loads a battle with fixed seeds; a test then
 * queues finger events and runs frames, since input takes effect only as frames run. A finger's
 * number ties its press to its later moves and lift, so the gestures within a test use different
 * ones. The tests cover driving, turning and firing, the hold during a full-screen advert, and the
 * layout after the window changes size.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <SDL.h>

#include "AppFixture.h"
#include "content/BattleScene.h"
#include "content/GameScenes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/terrain/Terrain.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/Car.h"
#include "vehicles/Explosion.h"
#include "vehicles/Player.h"

namespace {

// A battle in a real window, played only through finger events pushed into SDL's queue.
class AppBattleTest : public AppFixture {
protected:
    void SetUp() override {
        AppOptions options;
        options.width = 960;
        options.height = 540;
        // Seeded before Start, so random draws made while the application starts also follow the
        // fixed sequence.
        Random::InitState(4);
        Start(options);
        // The same hills every run, then the battle.
        app.world().RegisterScene(GameScenes::Battle,
                                  [](World& w) { BattleScene::Build(w, {.terrainSeed = 2}); });
        app.world().LoadSceneNow(GameScenes::Battle);
        Frames(3);
    }

    // A finger pressed at `from`, moved to `to` over `steps` frames, and lifted unless `hold`.
    void Drag(int finger, glm::vec2 from, glm::vec2 to, int steps, bool hold = false) {
        Finger(SDL_FINGERDOWN, finger, from);
        for (int i = 1; i <= steps; ++i) {
            // Each step is measured from the start, so the last one lands exactly on `to`: 120
            // pixels over 10 steps gives 12 a frame.
            Finger(SDL_FINGERMOTION, finger, from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        if (!hold) {
            Finger(SDL_FINGERUP, finger, to);
            Frames(1);
        }
    }
    // Compares every seventh pixel each way with the corner pixel; one that differs by more than
    // 0.05 in colour and alpha together is enough to call the frame drawn.
    bool Blank(const Texture2D& frame) {
        const glm::vec4 first = frame.GetPixel(0, 0);
        for (int y = 0; y < frame.height(); y += 7)
            for (int x = 0; x < frame.width(); x += 7)
                if (glm::length(frame.GetPixel(x, y) - first) > 0.05f)
                    return false;
        return true;
    }
};

TEST_F(AppBattleTest, FingersPickATankDriveTurnAndFireUntilShellsBurstAndDig) {
    Tap("choose_tank");
    Player* me = app.world().FindObjectOfType<Player>();
    ASSERT_NE(me, nullptr) << "the tap on the choice panel should bring the player's tank";
    const glm::vec3 start = me->transform().position();
    const float yaw = me->transform().eulerAngles().y;

    // Drive: the joystick's handle pushed upwards.
    const glm::vec2 stick = Centre("joystick");
    // Left held, so the stick stays pushed for the 60 frames below; the lift must name finger 2
    // again to end the drive.
    Drag(2, stick, stick + glm::vec2(0, 120), 10, true);
    Frames(60);
    Finger(SDL_FINGERUP, 2, stick + glm::vec2(0, 120));
    Frames(1);
    EXPECT_GT(glm::distance(me->transform().position(), start), 0.5f) << "the tank should have driven";

    // Turn: a sideways drag on the right half of the screen.
    const int w = app.window().drawableWidth(), h = app.window().drawableHeight();
    Drag(3, {w * 0.7f, h * 0.6f}, {w * 0.7f + 60, h * 0.6f}, 20);
    EXPECT_GT(std::abs(me->transform().eulerAngles().y - yaw), 1.0f) << "the tank should have turned";

    // Fire: a finger held on the fire button.
    const Terrain* terrain = app.world().FindObjectOfType<Terrain>();
    ASSERT_NE(terrain, nullptr);
    const int r = terrain->terrainData->heightmapResolution();
    // A copy, because shells lower the terrain's heights in place and `after` below points at
    // those live values.
    const std::vector<float> before(terrain->terrainData->heightData(),
                                    terrain->terrainData->heightData() + r * r);
    Finger(SDL_FINGERDOWN, 4, Centre("fire"));
    app.world().clock().timeScale = 3.0f;  // game seconds pass faster; the frame-based turn is unaffected
    const float* after = terrain->terrainData->heightData();
    // Counts the height samples now lower than in the copy; raised or unchanged ones add nothing.
    auto dug = [&] {
        int lowered = 0;
        for (int i = 0; i < r * r; ++i)
            lowered += after[i] < before[static_cast<std::size_t>(i)] ? 1 : 0;
        return lowered;
    };
    bool sawShell = false, sawBurst = false;
    // Shells and bursts can come and go between checks, so each sighting is remembered. dug()
    // stands last so that the whole height grid is compared only once both have been seen. The
    // loop gives up after 900 frames.
    for (int i = 0; i < 900 && !(sawShell && sawBurst && dug() > 0); ++i) {
        Frames(1);
        sawShell = sawShell || !app.world().FindObjectsWithTag("Bullet").empty();
        sawBurst = sawBurst || !app.world().FindObjectsOfType<Explosion>().empty();
    }
    // Capture was off until now, so one more frame has to run before lastFrame() holds this
    // moment.
    app.capture = true;
    Frames(1);
    app.lastFrame().SavePNG(::testing::TempDir() + "app_battle_firing.png");
    Finger(SDL_FINGERUP, 4, Centre("fire"));
    EXPECT_TRUE(sawShell);
    EXPECT_TRUE(sawBurst);
    EXPECT_GT(dug(), 0) << "a shell should have dug into the ground";
    EXPECT_FALSE(Blank(app.lastFrame()));
}

// As a phone's system does when an advert takes the screen: the battle holds until it closes.
TEST_F(AppBattleTest, AFullScreenAdvertHoldsTheBattleAndItsFingers) {
    Tap("choose_tank");
    Player* me = app.world().FindObjectOfType<Player>();
    ASSERT_NE(me, nullptr);
    app.ads().Interstitial().AddAutoLoadPlacements({"testplacement"});
    for (int i = 0; i < 200 && !app.ads().Interstitial().IsReady("testplacement"); ++i)
        SDL_Delay(10);
    ASSERT_TRUE(app.ads().Interstitial().IsReady("testplacement"));
    // A finger already turning the tank when the advert comes up keeps moving behind it.
    const int w = app.window().drawableWidth(), h = app.window().drawableHeight();
    const glm::vec2 aim{w * 0.7f, h * 0.6f};
    // Pressed two frames before the advert, so the game already follows this finger when the
    // overlay appears.
    Finger(SDL_FINGERDOWN, 3, aim);
    Frames(2);
    app.ads().Interstitial().Show("testplacement");
    app.ads().Drain();
    Frames(1);
    ASSERT_EQ(app.ads().CurrentOverlay().kind, LocalAdNetwork::OverlayKind::Interstitial);

    // The values to compare with are taken only after a frame has run under the overlay, when the
    // hold is already in force.
    const double time = app.world().clock().time;
    std::vector<std::pair<Car*, glm::vec3>> where;
    for (Car* car : app.world().FindObjectsOfType<Car>())
        where.emplace_back(car, car->transform().position());
    const float yaw = me->transform().eulerAngles().y;
    for (int i = 1; i <= 60; ++i) {
        Finger(SDL_FINGERMOTION, 3, aim + glm::vec2(4.0f * static_cast<float>(i), 0));
        Frames(1);
    }
    // Exact comparisons here and below: a held battle may not advance by even a fraction of a
    // frame.
    EXPECT_EQ(app.world().clock().time, time);
    for (const auto& [car, at] : where)
        EXPECT_EQ(car->transform().position(), at) << car->GetNickname();
    EXPECT_EQ(me->transform().eulerAngles().y, yaw);

    // The lift lies 240 pixels from the press, where the last move ended. It is still queued when
    // the overlay closes, so the frames below must drop the finger without turning the tank by
    // that distance.
    Finger(SDL_FINGERUP, 3, aim + glm::vec2(240, 0));
    app.ads().CloseOverlay();
    app.ads().Drain();
    Frames(3);
    EXPECT_GT(app.world().clock().time, time) << "the battle runs again once the advert is closed";
    EXPECT_NEAR(me->transform().eulerAngles().y, yaw, 0.01f) << "moves behind the advert never aimed";
    EXPECT_TRUE(app.input().touches().empty());
}

TEST_F(AppBattleTest, ResizeKeepsTheDisplayLaidOut) {
    // One wide and one narrower shape, 16:9 and 4:3, so a layout fixed in pixels or fitted to one
    // shape would show.
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(800, 600)}) {
        app.window().Resize(size.x, size.y);
        Frames(3);
        const int w = app.window().drawableWidth(), h = app.window().drawableHeight();
        ASSERT_EQ(app.input().screenWidth(), w);
        const glm::vec2 fire = Centre("fire"), stick = Centre("joystick"), fps = Centre("fps");
        // The bounds are shares of the new size: at 800 by 600 the fire button must lie right of
        // 600 and below 240.
        EXPECT_GT(fire.x, w * 0.75f);
        EXPECT_LT(fire.y, h * 0.4f);
        EXPECT_LT(stick.x, w * 0.3f);
        EXPECT_LT(stick.y, h * 0.4f);
        EXPECT_LT(fps.x, w * 0.5f);
        EXPECT_GT(fps.y, h * 0.75f);
        EXPECT_LT(fire.x, static_cast<float>(w));
    }
}

}  // namespace
