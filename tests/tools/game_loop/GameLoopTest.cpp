#include <gtest/gtest.h>

#include "Autopilot.h"
#include "battle/DataManager.h"
#include "battle/GameOver.h"
#include "content/BattleScene.h"
#include "content/GameScenes.h"
#include "platform/core/IntStore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/ScratchStore.h"

namespace {

// The whole game without a window: every step is a finger on the screen.
class GameLoopTest : public ::testing::Test {
protected:
    ScratchStore store{"game-loop-test"};
    World world;
    Physics physics{world};
    InputSystem input;
    UISystem ui{input};

    void SetUp() override {
        Log::SetEcho(false);
        Random::InitState(7);
        world.AddSystem(&input);
        world.AddSystem(&ui);
        input.SetScreenSize(1920, 1080);
        GameScenes::RegisterAll(world);
        // The same hills every run, so the battle plays out the same way.
        world.RegisterScene(GameScenes::Battle, [](World& w) { BattleScene::Build(w, {.terrainSeed = 2}); });
        world.LoadSceneNow(GameScenes::Menu);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0f / 60.0f);
    }
    // A finger taps the centre of the named element; the tap lands in the next frames.
    void Tap(const std::string& name) {
        SceneObject* target = world.Find(name);
        ASSERT_NE(target, nullptr) << name;
        glm::vec2 at = target->GetComponent<RectTransform>()->ScreenRect().center();
        input.Down(9, at);
        Frames(1);
        input.Up(9, at);
        Frames(2);
    }
    // Lets the autopilot fight until the battle ends; false if it has not ended in 15 game-minutes.
    bool FightToTheEnd(int kind) {
        Autopilot pilot(world, input, kind);
        for (int frame = 0; frame < 60 * 900; ++frame) {
            if (world.activeScene() != GameScenes::Battle)
                return true;
            pilot.Drive();
            world.Step(1.0f / 60.0f);
        }
        return false;
    }
};

TEST_F(GameLoopTest, MenuBattleResultRestartBattleHomeMenu) {
    Tap("Count6");
    Tap("Kind0");  // the cannon is switched off for robots
    EXPECT_EQ(DataManager::instance->playerNum, 6);
    EXPECT_EQ(DataManager::instance->robotCanTypes, (std::vector<int>{1, 2}));
    Tap("Start");
    ASSERT_TRUE(world.Find("MapPanel"));
    Tap("Map1");
    EXPECT_EQ(world.activeScene(), GameScenes::Battle);
    EXPECT_EQ(DataManager::instance->mapNum, 1);

    ASSERT_TRUE(FightToTheEnd(1));
    Frames(2);
    ASSERT_EQ(world.activeScene(), GameScenes::Result);
    GameOver* result = world.FindObjectOfType<GameOver>();
    ASSERT_NE(result, nullptr);
    const std::string title = result->title->text;
    ASSERT_TRUE(title == "WIN" || title == "LOSE") << title;
    EXPECT_EQ(result->title->color, title == "WIN" ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1));
    ASSERT_EQ(result->score->text.rfind("score:", 0), 0u) << result->score->text;
    const int score = std::stoi(result->score->text.substr(6));
    EXPECT_EQ(DataManager::instance->robotCanTypes, (std::vector<int>{0, 1, 2}));

    Tap("Restart");
    EXPECT_EQ(world.activeScene(), GameScenes::Battle);
    EXPECT_EQ(DataManager::instance->playerNum, 6);
    Tap("choose_man");  // the choice panel lies over the battle's controls until a kind is chosen
    Tap("home");
    Tap("leave");  // home asks first
    EXPECT_EQ(world.activeScene(), GameScenes::Menu);

    store.Reopen();  // what the next launch reads
    EXPECT_EQ(DataManager::instance->GetMaxScore(), std::max(score, 0));
}

}  // namespace
