/*
 * Drives the menu by calling Begin's methods or clicking its toggles, then reads back the labels,
 * the active scene and the choices held by DataManager. Most tests start from MenuFixture, which
 * has already loaded the menu and run a frame, and move time on in frames of 0.01 s. The choices
 * outlive the menu scene, so a test can change them, load the scene again and check what the new
 * menu shows. The matchmaking and music tests build a World of their own for each round, because
 * each round needs a fresh start.
 */
#include <gtest/gtest.h>

#include "battle/Begin.h"
#include "battle/DataManager.h"
#include "battle/MenuFixture.h"
#include "battle/Settings.h"
#include "content/GameScenes.h"
#include "platform/core/IntStore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/HeardSounds.h"
#include "support/ScratchStore.h"
#include "widgets/AudioManager.h"
#include "widgets/RefusalHint.h"

namespace {

class MenuTest : public MenuFixture {
protected:
    // Looks the component up anew on every call, so it finds the new menu after the scene is
    // loaded again. The result is dereferenced unchecked: call it only while the menu scene is
    // loaded.
    Begin& Menu() { return *world.FindObjectOfType<Begin>(); }
    // Gives the live list itself, so a test can assign to it as well as compare it. Its order
    // counts in the comparisons.
    std::vector<int>& Kinds() { return DataManager::instance->robotCanTypes; }
};

TEST_F(MenuTest, MatchmakingShowsItsDotsThenStartsTheBattle) {
    // The number of dots is random, so the test draws it beforehand from a known seed and goes on
    // only with seeds that give 3 or 9.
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
        // Seeding again winds the generator back to before the draw above, so the menu's own draw
        // gives the same number, whatever building the scene drew in between. This holds only
        // while the count is the first number drawn once waiting starts.
        Random::InitState(seed);
        menu->StartWaitingForPlayer();
        EXPECT_TRUE(menu->wait_panel->activeSelf());
        // Holds each distinct text in order, beginning with the one set by the call itself, before
        // any frame runs.
        std::vector<std::string> shown{menu->wait_info->text};
        double elapsed = 0.0;
        // The 10 s cap ends the loop if the battle never loads.
        while (local.activeScene() == GameScenes::Menu && elapsed < 10.0) {
            local.Step(0.01f);
            elapsed += 0.01;
            // The scene is checked again because the step may just have left the menu, and the
            // label behind the raw pointer belongs to that scene.
            if (local.activeScene() == GameScenes::Menu && menu->wait_info->text != shown.back())
                shown.push_back(menu->wait_info->text);
        }
        // One text for each dot and one for success. With three dots there are four texts: index 2
        // ends in three dots and index 3 announces the match.
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(dots + 1));
        EXPECT_EQ(shown[static_cast<std::size_t>(dots - 1)],
                  "匹配中" + std::string(static_cast<std::size_t>(dots), '.'));
        EXPECT_EQ(shown.back(), "匹配成功，正在进入游戏！");
        // Half a second a dot and two seconds more: 3.5 s for three dots, 6.5 s for nine. The
        // tolerance is two frames.
        EXPECT_NEAR(elapsed, 0.5 * dots + 2.0, 0.02);
        EXPECT_NE(local.Find("battle"), nullptr);
    }
}

TEST_F(MenuTest, CancelledMatchmakingNeverStartsTheBattle) {
    // The shortest sequence (three dots) lasts 3.5 s: every cancel lands while it still waits.
    for (double cancelAt : {0.2, 1.6, 3.4}) {
        // The same menu serves all three rounds, so the later ones also show that waiting can
        // start again after a cancel.
        Menu().StartWaitingForPlayer();
        Step(cancelAt);
        ASSERT_EQ(world.activeScene(), GameScenes::Menu) << cancelAt;
        Menu().StopWaitingForPlayer();
        EXPECT_FALSE(Menu().wait_panel->activeSelf());
        // Longer than the 6.5 s that nine dots take, so a sequence that outlived its cancel would
        // have loaded the battle by now.
        Step(8.0);
        EXPECT_EQ(world.activeScene(), GameScenes::Menu) << cancelAt;
    }
}

TEST_F(MenuTest, TogglingAKindTwiceMovesItToTheEnd) {
    // From {0, 1, 2} the first call removes 0 and the second appends it, so it doesn't get its old
    // place back.
    Menu().ChangeRobotCanTypes(0);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 2}));
    Menu().ChangeRobotCanTypes(0);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 2, 0}));
}

// A battle without enemies would never end.
TEST_F(MenuTest, TheLastRobotKindCannotBeUnticked) {
    // The list goes from {0, 1, 2} to {1, 2} to {2}; the third call is refused and leaves it at
    // {2}.
    for (int kind : {0, 1, 2})
        Menu().ChangeRobotCanTypes(kind);
    EXPECT_EQ(Kinds(), (std::vector<int>{2}));
    Toggle& soldier = *Menu().kind_toggles[2];
    EXPECT_TRUE(soldier.isOn());
    EXPECT_FALSE(soldier.interactable) << "the last kind's toggle is locked";
    // Goes straight to the toggle's own handler: the lock has to hold there, not only in
    // ChangeRobotCanTypes.
    soldier.OnPointerClick({});
    EXPECT_TRUE(soldier.isOn());
    EXPECT_EQ(Kinds(), (std::vector<int>{2}));
    // With a second kind in the list the soldier is no longer the last one, so its toggle must
    // unlock.
    Menu().kind_toggles[0]->OnPointerClick({});
    EXPECT_EQ(Kinds(), (std::vector<int>{2, 0}));
    EXPECT_TRUE(soldier.interactable);
}

// A tap on the one kind left says why it stays, for a moment; a tap that is taken says nothing.
TEST_F(MenuTest, TappingTheLastRobotKindSaysWhyItStays) {
    // As the interface delivers a tap: to every pointer handler of the tapped object.
    auto tap = [](Toggle& t) {
        // A handler that sits beside the toggle on the same object gets the tap too; calling the
        // toggle alone would leave it out.
        for (const auto& c : t.gameObject().components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
                h->OnPointerClick({});
    };
    SceneObject* hint = world.Find("KindHint");
    ASSERT_EQ(hint, nullptr) << "hidden until a refused tap";
    tap(*Menu().kind_toggles[0]);
    tap(*Menu().kind_toggles[1]);
    EXPECT_EQ(world.Find("KindHint"), nullptr) << "taps that were taken need no word";
    Toggle& soldier = *Menu().kind_toggles[2];
    tap(soldier);
    EXPECT_TRUE(soldier.isOn());
    EXPECT_EQ(Kinds(), (std::vector<int>{2}));
    // Looked up again, since the first lookup found nothing. The pointer is kept so that the
    // object can still be asked about once it is hidden.
    hint = world.Find("KindHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetComponent<Text>()->text, "至少保留一种机器人");
    Step(RefusalHint::kShownFor + 0.1);
    EXPECT_FALSE(hint->activeSelf());
}

// The info panel places the touch controls where the hand setting puts them.
TEST_F(MenuTest, TheInfoPanelsControlsFollowTheHandSetting) {
    struct Case {
        bool leftHanded;
        const char* stick;
        const char* aim;
        const char* fire;
    };
    // The last case repeats the first, so switching back from left to right is checked as well.
    for (const Case& c : {Case{false, "左下摇杆移动", "右半屏拖动", "右下按钮开火"},
                          Case{true, "右下摇杆移动", "左半屏拖动", "左下按钮开火"},
                          Case{false, "左下摇杆移动", "右半屏拖动", "右下按钮开火"}}) {
        SCOPED_TRACE(c.leftHanded);
        Settings::SetLeftHanded(c.leftHanded);
        Menu().OpenInfo();
        const std::string& rules = Menu().info_text->text;
        for (const char* part : {c.stick, c.aim, c.fire})
            EXPECT_NE(rules.find(part), std::string::npos) << part << " in " << rules;
        EXPECT_NE(rules.find("空格开火"), std::string::npos) << "the keyboard's keys stay";
        Menu().ClosePanel(Menu().info_panel.Get());
    }
}

// The menu plays the music, at the stored music volume: at none, it is silent.
TEST(MenuMusicTest, TheMenuPlaysTheMusicAtItsVolume) {
    for (float volume : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(volume);
        ScratchStore store("menu-music");
        Log::SetEcho(false);
        World world;
        Settings::SetMusicVolume(volume);
        // Made before the menu loads, and after the volume is stored, so both are in place when
        // the menu starts its music.
        HeardSounds sounds(world, {"bgm1", "click1"});
        ASSERT_HEARS(sounds.ready());
        GameScenes::RegisterAll(world);
        world.LoadSceneNow(GameScenes::Menu);
        world.Step(0.01f);
        // Half volume still counts as heard; only zero is silent. The click is registered as well
        // but must stay unheard, which shows that the sounds are told apart by name.
        EXPECT_EQ(sounds.Hears("bgm1"), volume > 0.0f);
        EXPECT_FALSE(sounds.Hears("click1"));
    }
}

// Back from a battle, the menu is built anew over the settings that survived.
TEST_F(MenuTest, ControlsShowTheStoredChoicesWhenTheMenuIsBuiltAgain) {
    Kinds() = {1, 2};
    DataManager::instance->playerNum = 6;
    DataManager::instance->mapNum = 2;
    world.LoadSceneNow(GameScenes::Menu);
    world.Step(0.01f);
    // Taken only after the reload, since the reload replaces the Begin that an earlier reference
    // would point to.
    Begin& menu = Menu();
    std::vector<bool> on;
    for (const Ref<Toggle>& t : menu.kind_toggles)
        on.push_back(t->isOn());
    EXPECT_EQ(on, (std::vector<bool>{false, true, true}));
    for (const auto& [count, mark] : menu.playerNum_marks)
        EXPECT_EQ(mark->activeInHierarchy(), count == 6) << count;
    ASSERT_EQ(menu.map_marks.size(), 3u);
    for (std::size_t map = 0; map < 3; ++map)
        EXPECT_EQ(menu.map_marks[map]->activeSelf(), map == 2) << map;

    // A tap on the cannon's toggle (shown off) brings the cannon back, once.
    menu.kind_toggles[0]->OnPointerClick({});
    EXPECT_TRUE(menu.kind_toggles[0]->isOn());
    // A single 0 at the end also shows that setting the toggles while the menu was built didn't
    // change the list.
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 2, 0}));
    menu.ChangePlayerNum(20);
    for (const auto& [count, mark] : menu.playerNum_marks)
        EXPECT_EQ(mark->activeInHierarchy(), count == 20) << count;
}

TEST_F(MenuTest, StartGameStoresTheMapAndLoadsTheBattleAfterTheFrame) {
    Menu().ChangePlayerNum(6);
    Menu().StartGame(2);
    // StartGame only asks for the scene; the change comes with the next frame.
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
    // The panel is still open here: opening it again must refresh the label, as the best score has
    // changed.
    Menu().OpenUser();
    EXPECT_EQ(Menu().maxScore_text->text, "最高分：70");
    Menu().ClosePanel(Menu().user_panel.Get());
    EXPECT_FALSE(Menu().user_panel->activeSelf());
}

TEST_F(MenuTest, SoundSwitchTwiceReturnsToTheFirstState) {
    // Read afresh at each call: the sound flag, then the first button, shown while sound is on,
    // and the second, shown while it is off.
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
