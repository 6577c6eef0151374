#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "AppFixture.h"
#include "Autopilot.h"
#include "battle/DataManager.h"
#include "battle/GameOver.h"
#include "content/BattleScene.h"
#include "content/GameScenes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/AdOverlayLayout.h"
#include "platform/ui/RectTransform.h"
#include "support/ScratchStore.h"

namespace {

// The whole game in a window: taps on the menu and result screens are SDL finger events, and in
// the battle an autopilot's fingers play the player's side.
class AppLoopTest : public AppFixture {
protected:
    void SetUp() override {
        Random::InitState(3);
        AppOptions options;
        options.width = 640;
        options.height = 360;
        Start(options);
        // The same hills every run; the frames' real lengths still vary the battle somewhat.
        app.world().RegisterScene(GameScenes::Battle,
                                  [](World& w) { BattleScene::Build(w, {.terrainSeed = 2}); });
        Frames(2);
    }
    int Scene() { return app.world().activeScene(); }
    // Starting and restarting a battle show an interstitial when one has loaded; a player closes it.
    void CloseAdvert() {
        app.ads().Drain();
        if (app.ads().CurrentOverlay().kind == LocalAdNetwork::OverlayKind::None)
            return;
        TapAt(AdOverlayLayout(app.window().drawableWidth(), app.window().drawableHeight()).close().center());
        EXPECT_EQ(app.ads().CurrentOverlay().kind, LocalAdNetwork::OverlayKind::None);
    }

    ScratchStore store{"app-loop-test"};
};

TEST_F(AppLoopTest, MenuBattleResultRestartHomeInAWindow) {
    Tap("Count6");
    Tap("Start");
    Tap("Map2");
    ASSERT_EQ(Scene(), GameScenes::Battle);
    CloseAdvert();
    EXPECT_EQ(DataManager::instance->mapNum, 2);

    // Game time runs four times faster so the battle fits in a test's time; turns stay per frame.
    app.world().clock().timeScale = 4.0f;
    Autopilot pilot(app.world(), app.input(), 1);
    for (int frame = 0; frame < 40000 && Scene() == GameScenes::Battle; ++frame) {
        pilot.Drive();
        app.RunFrame();
    }
    Frames(2);
    ASSERT_EQ(Scene(), GameScenes::Result);
    GameOver* result = app.world().FindObjectOfType<GameOver>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->title->text == "WIN" || result->title->text == "LOSE") << result->title->text;
    EXPECT_EQ(result->score->text.rfind("score:", 0), 0u);

    Tap("Restart");
    ASSERT_EQ(Scene(), GameScenes::Battle);
    CloseAdvert();
    Tap("choose_man");
    Tap("home");
    Tap("leave");  // home asks first
    EXPECT_EQ(Scene(), GameScenes::Menu);
}

}  // namespace
