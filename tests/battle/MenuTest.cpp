#include <gtest/gtest.h>

#include "battle/Begin.h"
#include "battle/DataManager.h"
#include "battle/MenuFixture.h"
#include "content/GameScenes.h"
#include "platform/core/IntStore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "widgets/AudioManager.h"

namespace {

class MenuTest : public MenuFixture {
protected:
    Begin& Menu() { return *world.FindObjectOfType<Begin>(); }
    std::vector<int>& Kinds() { return DataManager::instance->robotCanTypes; }
};

TEST_F(MenuTest, MatchmakingShowsItsDotsThenStartsTheBattle) {
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        Random::InitState(seed);
        int dots = Random::Range(3, 10);
        if (dots != 3 && dots != 9)
            continue;
        World local;
        GameScenes::RegisterAll(local);
        local.RegisterScene(GameScenes::Battle, [](World& w) { w.CreateObject("battle"); });
        local.LoadSceneNow(GameScenes::Menu);
        local.Step(0.01f);
        Begin* menu = local.FindObjectOfType<Begin>();
        Random::InitState(seed);
        menu->StartWaitingForPlayer();
        EXPECT_TRUE(menu->wait_panel->activeSelf());
        std::vector<std::string> shown{menu->wait_info->text};
        double elapsed = 0.0;
        while (local.activeScene() == GameScenes::Menu && elapsed < 10.0) {
            local.Step(0.01f);
            elapsed += 0.01;
            if (local.activeScene() == GameScenes::Menu && menu->wait_info->text != shown.back())
                shown.push_back(menu->wait_info->text);
        }
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(dots + 1));
        EXPECT_EQ(shown[static_cast<std::size_t>(dots - 1)],
                  "匹配中" + std::string(static_cast<std::size_t>(dots), '.'));
        EXPECT_EQ(shown.back(), "匹配成功，正在进入游戏！");
        EXPECT_NEAR(elapsed, 0.5 * dots + 2.0, 0.02);
        EXPECT_NE(local.Find("battle"), nullptr);
    }
}

TEST_F(MenuTest, CancelledMatchmakingNeverStartsTheBattle) {
    // The shortest sequence (three dots) lasts 3.5 s: every cancel lands while it still waits.
    for (double cancelAt : {0.2, 1.6, 3.4}) {
        Menu().StartWaitingForPlayer();
        Step(cancelAt);
        ASSERT_EQ(world.activeScene(), GameScenes::Menu) << cancelAt;
        Menu().StopWaitingForPlayer();
        EXPECT_FALSE(Menu().wait_panel->activeSelf());
        Step(8.0);
        EXPECT_EQ(world.activeScene(), GameScenes::Menu) << cancelAt;
    }
}

TEST_F(MenuTest, TogglingAKindTwiceMovesItToTheEnd) {
    Menu().ChangeRobotCanTypes(0);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 2}));
    Menu().ChangeRobotCanTypes(0);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 2, 0}));
    for (int kind : {1, 2, 0})
        Menu().ChangeRobotCanTypes(kind);
    EXPECT_TRUE(Kinds().empty());
}

TEST_F(MenuTest, StartGameStoresTheMapAndLoadsTheBattleAfterTheFrame) {
    Menu().ChangePlayerNum(6);
    Menu().StartGame(2);
    EXPECT_EQ(world.activeScene(), GameScenes::Menu);
    Step(0.01);
    EXPECT_EQ(world.activeScene(), GameScenes::Battle);
    EXPECT_EQ(DataManager::instance->mapNum, 2);
    EXPECT_EQ(DataManager::instance->playerNum, 6);
}

TEST_F(MenuTest, UserPanelShowsTheHighScore) {
    Menu().OpenUser();
    EXPECT_TRUE(Menu().user_panel->activeSelf());
    EXPECT_EQ(Menu().maxScore_text->text, "最高分：0");
    DataManager::instance->SetMaxScore(70);
    Menu().OpenUser();
    EXPECT_EQ(Menu().maxScore_text->text, "最高分：70");
    Menu().ClosePanel(Menu().user_panel.Get());
    EXPECT_FALSE(Menu().user_panel->activeSelf());
}

TEST_F(MenuTest, SoundSwitchTwiceReturnsToTheFirstState) {
    auto state = [&] {
        return std::make_tuple(AudioManager::instance->GetHaveSound(), Menu().sound_btn[0]->activeSelf(),
                               Menu().sound_btn[1]->activeSelf());
    };
    EXPECT_EQ(state(), std::make_tuple(true, true, false));
    Menu().SetSound();
    EXPECT_EQ(state(), std::make_tuple(false, false, true));
    Menu().SetSound();
    EXPECT_EQ(state(), std::make_tuple(true, true, false));
}

}  // namespace
