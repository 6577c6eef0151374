#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "AppFixture.h"
#include "battle/Begin.h"
#include "battle/Game.h"
#include "battle/GameOver.h"
#include "content/GameScenes.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace {

// The screens around a battle in a real window: matchmaking from the menu, then the result.
// Pictures go to TB_SCREENSHOT_DIR when it is set (the README's pictures), else to the test folder.
class AppScreensTest : public AppFixture {
protected:
    void SetUp() override {
        Start(AppOptions{});
        app.capture = true;
        app.RunFrame();
    }
    void Save(const std::string& name) {
        const char* dir = std::getenv("TB_SCREENSHOT_DIR");
        app.lastFrame().SavePNG((dir ? std::string(dir) + "/" : ::testing::TempDir()) + name);
    }
    // Runs frames until `done` holds, at most for `seconds` of game time.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        const double end = app.world().clock().time + seconds;
        while (app.world().clock().time < end) {
            app.RunFrame();
            if (done())
                return true;
        }
        return false;
    }
};

TEST_F(AppScreensTest, TheMapChoiceShowsEachMapsLandscape) {
    Tap("Start");
    Begin* menu = app.world().FindObjectOfType<Begin>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->map_panel->activeSelf());
    app.RunFrame();
    Save("maps.png");
}

TEST_F(AppScreensTest, MatchmakingThenTheResultOfABattle) {
    Tap("Multiplayer");
    Begin* menu = app.world().FindObjectOfType<Begin>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(RunUntil([&] { return menu->wait_info->text == "匹配中..."; }, 3.0));
    Save("matchmaking.png");
    ASSERT_TRUE(RunUntil([&] { return menu->wait_info->text == "匹配成功，正在进入游戏！"; }, 6.0));
    app.RunFrame();
    Save("matched.png");
    ASSERT_TRUE(RunUntil([&] { return app.world().activeScene() == GameScenes::Battle; }, 3.0));

    // Twenty enemies fall to the player's side, reported as the vehicles report them.
    Tap("choose_cannon");
    for (int i = 0; i < 20; ++i)
        Game::instance->ScoreCount(i % 2 ? "Player" : "bot_3", "bot_1" + std::to_string(i % 10), 1, 0, 1,
                                   i % 2 ? Car::kPlayerSeat : 3, 10 + i % 10);
    ASSERT_TRUE(RunUntil([&] { return app.world().FindObjectOfType<GameOver>() != nullptr; }, 2.0));
    app.RunFrame();
    app.RunFrame();
    GameOver* result = app.world().FindObjectOfType<GameOver>();
    EXPECT_EQ(result->title->text, "WIN");
    EXPECT_EQ(result->score->text, "score:100");
    Save("result.png");
}

TEST_F(AppScreensTest, SettingsFromTheMenuAndPauseInABattle) {
    // The corner buttons move below the banner once it shows: tap after that.
    ASSERT_TRUE(RunUntil([&] { return app.ads().CurrentBanner().visible; }, 5.0));
    Frames(2);
    Tap("Settings");
    ASSERT_NE(app.world().Find("SettingsPanel"), nullptr) << "the menu's settings button opens the panel";
    app.RunFrame();
    Save("settings.png");
    Tap("Close");
    EXPECT_EQ(app.world().Find("SettingsPanel"), nullptr);

    Tap("Multiplayer");
    ASSERT_TRUE(RunUntil([&] { return app.world().activeScene() == GameScenes::Battle; }, 8.0));
    Frames(5);
    Tap("choose_tank");
    ASSERT_TRUE(RunUntil([&] { return app.world().Find("choose_car") == nullptr; }, 2.0));
    Frames(60);
    Tap("pause");
    ASSERT_NE(app.world().Find("PausePanel"), nullptr);
    const double paused = app.world().clock().time;
    Frames(10);
    EXPECT_EQ(app.world().clock().time, paused);
    Save("pause.png");
    Tap("Resume");
    Frames(10);
    EXPECT_EQ(app.world().Find("PausePanel"), nullptr);
    EXPECT_GT(app.world().clock().time, paused);
}

}  // namespace
