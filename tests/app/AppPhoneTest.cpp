/*
 * Plays one continuous session through touch events: choose a map and vehicle, drive and turn with
 * two fingers, fire until the ground changes, then store a high score and read it back. Each stage
 * relies on the state left by the one before, so the order matters. Small helpers turn the app's
 * state into numbers that can be compared, such as the colours in a frame or the sum of the
 * terrain's heights.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <SDL.h>

#include "AppFixture.h"
#include "battle/DataManager.h"
#include "content/BattleScene.h"
#include "content/GameScenes.h"
#include "platform/core/Random.h"
#include "platform/render/AdOverlayLayout.h"
#include "platform/terrain/Terrain.h"
#include "support/ScratchStore.h"
#include "vehicles/Bomb.h"
#include "vehicles/Player.h"

namespace {

// The browser build's phone test (tests/web/browser/game.test.js) in the desktop window, step for
// step at the phone's 844 × 390, so both builds are held to one behaviour. Its battle played to
// the end by the autopilot is AppLoopTest's.
class AppPhoneTest : public AppFixture {
protected:
    void SetUp() override {
        Random::InitState(5);
        AppOptions options;
        options.width = 844;
        options.height = 390;
        Start(options);
        // Registered after Start and before the test taps its way into the battle, so the map
        // choice loads this fixed ground.
        app.world().RegisterScene(GameScenes::Battle,
                                  [](World& w) { BattleScene::Build(w, {.terrainSeed = 2}); });
        // Stays on for the whole test, since the colour count reads the last captured frame.
        app.capture = true;
        Frames(3);
    }
    // False both for an object that is absent and for one hidden by itself or by a parent.
    bool Showing(const char* name) {
        SceneObject* o = app.world().Find(name);
        return o && o->activeInHierarchy();
    }
    // Samples every seventh pixel each way and cuts each channel to 16 levels, so slight shading
    // does not count as new colours. The levels are packed four bits apiece: (1.0, 0.5, 0.0)
    // becomes 15, 7, 0 and then 3952.
    int Colours() {
        const Texture2D& f = app.lastFrame();
        std::set<int> seen;
        for (int y = 0; y < f.height(); y += 7)
            for (int x = 0; x < f.width(); x += 7) {
                const glm::ivec3 c = glm::ivec3(f.GetPixel(x, y) * 15.0f);
                seen.insert(c.r << 8 | c.g << 4 | c.b);
            }
        return static_cast<int>(seen.size());
    }
    // Returns whether an advert was there to close. Having none is a normal outcome, so the test
    // ignores the result.
    bool CloseAdvert() {
        app.ads().Drain();
        if (app.ads().CurrentOverlay().kind == LocalAdNetwork::OverlayKind::None)
            return false;
        TapAt(AdOverlayLayout(app.window().drawableWidth(), app.window().drawableHeight()).close().center());
        return true;
    }
    // Call this only while a terrain is loaded. Digging lowers heights and so lowers the sum;
    // adding in double keeps a small dent visible among n * n values.
    double Ground() {
        const Terrain* t = app.world().FindObjectOfType<Terrain>();
        const int n = t->terrainData->heightmapResolution();
        double sum = 0.0;
        for (int i = 0; i < n * n; ++i)
            sum += t->terrainData->heightData()[i];
        return sum;
    }

    // As a member it is constructed before SetUp starts the app, so the store is in place when the
    // game begins.
    ScratchStore store{"app-phone-test"};
};

TEST_F(AppPhoneTest, MenuChoicesTwoFingersACraterAndAKeptHighScore) {
    EXPECT_GT(Colours(), 20) << "the menu is more than a blank or single-colour screen";

    EXPECT_FALSE(Showing("Map2"));
    Tap("Count6");
    Tap("Start");
    EXPECT_TRUE(Showing("Map2")) << "start opens the choice panel";
    Tap("Map2");
    ASSERT_EQ(app.world().activeScene(), GameScenes::Battle);
    Frames(2);
    CloseAdvert();
    ASSERT_TRUE(Showing("choose_tank"));
    Tap("choose_tank");
    Player* me = app.world().FindObjectOfType<Player>();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->type, 1) << "the tank";

    // Two fingers at once: one pushes the joystick up, the other drags sideways on the right half.
    const glm::vec3 start = me->transform().position();
    const float yaw = me->transform().eulerAngles().y;
    const glm::vec2 stick = Centre("joystick");
    const glm::vec2 aim(844 * 0.7f, 390 * 0.6f);
    Finger(SDL_FINGERDOWN, 1, stick);
    Finger(SDL_FINGERDOWN, 2, aim);
    for (int i = 1; i <= 30; ++i) {
        // The stick finger moves 4 pixels a frame up to 40 at the tenth and then holds. The aiming
        // finger moves 3 a frame, reaching 90 at the thirtieth.
        Finger(SDL_FINGERMOTION, 1, stick + glm::vec2(0, std::min(i, 10) * 4.0f));
        Finger(SDL_FINGERMOTION, 2, aim + glm::vec2(i * 3.0f, 0));
        Frames(1);
    }
    EXPECT_GT(glm::distance(me->transform().position(), start), 0.5f) << "the tank drove";
    EXPECT_GT(std::abs(me->transform().eulerAngles().y - yaw), 1.0f) << "and turned at the same time";
    // Both fingers lift where their last motion ended, at 90 and 40 pixels, so the release adds no
    // further movement.
    Finger(SDL_FINGERUP, 2, aim + glm::vec2(90, 0));
    Finger(SDL_FINGERUP, 1, stick + glm::vec2(0, 40));
    Frames(1);

    // Holding fire: a shell of the player's, then a crater.
    app.world().clock().timeScale = 3.0f;
    Finger(SDL_FINGERDOWN, 3, Centre("fire"));
    // Negative until a shell with the player's nickname is seen, then the ground's sum at that
    // moment. Later shells do not replace it, so the comparison keeps one baseline.
    double fired = -1.0;
    bool dug = false;
    for (int i = 0; i < 900 && !dug; ++i) {
        Frames(1);
        if (fired < 0.0)
            for (const Bomb* b : app.world().FindObjectsOfType<Bomb>())
                if (b->source == me->GetNickname())
                    fired = Ground();
        // The drop must exceed 0.001: from a baseline of 5000.0, a sum of 4999.5 counts as a
        // crater. The loop ends there, or after 900 frames without one.
        dug = fired >= 0.0 && Ground() < fired - 1e-3;
    }
    Finger(SDL_FINGERUP, 3, Centre("fire"));
    EXPECT_GE(fired, 0.0) << "a shell of the player's";
    EXPECT_TRUE(dug) << "a crater after it";

    // A high score stored now is there when the game starts again.
    ASSERT_NE(DataManager::instance, nullptr);
    // Ten above the current best, so the value read back after reopening cannot be the old one.
    const int best = DataManager::instance->GetMaxScore() + 10;
    DataManager::instance->SetMaxScore(best);
    store.Reopen();
    EXPECT_EQ(DataManager::instance->GetMaxScore(), best);
}

}  // namespace
