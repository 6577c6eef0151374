/*
 * Plays short battles to their end and checks the result scene that follows: its texts and
 * colours, its sound, the stored high score and the way on to the menu or another battle. Finish
 * does the common work, going through a bare battle in which Game holds the score and outcome that
 * GameOver then shows. Settings and the record live in DataManager, which carries them from scene
 * to scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/DataManager.h"
#include "battle/Game.h"
#include "battle/GameOver.h"
#include "content/GameScenes.h"
#include "platform/core/IntStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "support/HeardSounds.h"
#include "support/ScratchStore.h"
#include "widgets/AudioManager.h"

namespace {

// A stand-in battle holding only the match controller and its labels.
void BuildBareBattle(World& w) {
    auto* game = w.CreateObject("Game")->AddComponent<Game>();
    game->FPS_Text = w.CreateObject("fps")->AddComponent<Text>();
    game->score_text = w.CreateObject("score")->AddComponent<Text>();
}

class ResultTest : public ::testing::Test {
protected:
    ScratchStore store{"result-test"};
    World world;

    void SetUp() override {
        Log::SetEcho(false);
        GameScenes::RegisterAll(world);
        // Comes after RegisterAll so that the bare battle is the one that loads under this number.
        world.RegisterScene(GameScenes::Battle, BuildBareBattle);
        world.LoadSceneNow(GameScenes::Menu);
        world.Step(0.01f);
    }
    // Plays a battle that ends with `won` and a personal score of `score`, then opens the result.
    GameOver& Finish(bool won, int score) {
        // The load is carried out in the first step and the new scene starts in the second, so
        // Game::instance is ready before the score is added. The score must go in before GameOver
        // ends the match. The returned reference is good until the next scene change.
        world.LoadScene(GameScenes::Battle);
        world.Step(0.01f);
        world.Step(0.01f);
        Game::instance->AddScore(score);
        Game::instance->GameOver(won);
        world.Step(0.01f);  // the result scene is built after this frame
        world.Step(0.01f);  // and starts in the next one
        return *world.FindObjectOfType<GameOver>();
    }
};

// The registry is made before the menu, whose own copy then stands down.
class ResultSoundTest : public ResultTest {
protected:
    void SetUp() override {
        sounds =
            std::make_unique<HeardSounds>(world, std::vector<std::string>{"win", "lose", "bgm1", "click1"});
        ASSERT_HEARS(sounds->ready());
        ResultTest::SetUp();
    }
    // Declared in the derived class, so it is destroyed before the world it was built on.
    std::unique_ptr<HeardSounds> sounds;
};

TEST_F(ResultSoundTest, AWinIsHeardAsTheWinTuneAndALossAsTheLoseTune) {
    Finish(true, 10);
    EXPECT_EQ(sounds->Heard(), std::vector<std::string>{"win"});
    // Silences the first tune, so that the second check hears the loss alone.
    AudioManager::instance->Stop("win");
    Finish(false, 0);
    EXPECT_EQ(sounds->Heard(), std::vector<std::string>{"lose"});
}

TEST_F(ResultTest, LossShowsLoseInRedAndKeepsTheHighScore) {
    // A record above the final score, which must stay as it is when the match is lost.
    DataManager::instance->SetMaxScore(40);
    GameOver& result = Finish(false, -20);
    EXPECT_EQ(result.title->text, "LOSE");
    EXPECT_EQ(result.title->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(result.score->text, "score:-20");
    EXPECT_EQ(DataManager::instance->GetMaxScore(), 40);
    EXPECT_FALSE(Game::instance);  // the controller is gone once read
}

TEST_F(ResultTest, WinShowsWinInGreenAndRecordsABetterScore) {
    // The store starts empty, so 30 beats a record of 0.
    GameOver& result = Finish(true, 30);
    EXPECT_EQ(result.title->text, "WIN");
    EXPECT_EQ(result.title->color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(result.score->text, "score:30");
    EXPECT_EQ(result.killnum->text, "再接再厉！");  // scene data, never written
    store.Reopen();                                 // as on the next launch
    EXPECT_EQ(DataManager::instance->GetMaxScore(), 30);
}

TEST_F(ResultTest, ResultResetsRobotKindsAndRestartKeepsMapAndCount) {
    // All three settings are moved off their usual values: the result scene must restore the kinds
    // and leave the other two alone.
    DataManager::instance->robotCanTypes = {2};
    DataManager::instance->mapNum = 1;
    DataManager::instance->playerNum = 6;
    GameOver& result = Finish(true, 0);
    EXPECT_EQ(DataManager::instance->robotCanTypes, (std::vector<int>{0, 1, 2}));
    // Asks for the battle; the step below carries out the change.
    result.ReStart();
    world.Step(0.01f);
    EXPECT_EQ(world.activeScene(), GameScenes::Battle);
    EXPECT_EQ(DataManager::instance->mapNum, 1);
    EXPECT_EQ(DataManager::instance->playerNum, 6);
}

TEST_F(ResultTest, HomeReturnsToTheMenu) {
    Finish(false, 0).BackHome();
    world.Step(0.01f);
    EXPECT_EQ(world.activeScene(), GameScenes::Menu);
}

TEST_F(ResultTest, OpenedWithoutABattleShowsNoOutcomeAndStillLeadsOn) {
    ASSERT_FALSE(Game::instance);
    DataManager::instance->robotCanTypes = {1};
    // Goes straight to the result scene with no match played. The kinds are still reset, so that
    // reset does not depend on a Game being there.
    world.LoadSceneNow(GameScenes::Result);
    world.Step(0.01f);
    GameOver& result = *world.FindObjectOfType<GameOver>();
    EXPECT_EQ(result.title->text, "");
    EXPECT_EQ(DataManager::instance->robotCanTypes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(DataManager::instance->GetMaxScore(), 0);
    result.BackHome();
    world.Step(0.01f);
    EXPECT_EQ(world.activeScene(), GameScenes::Menu);
}

}  // namespace
