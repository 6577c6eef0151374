/*
 * Plays short battles in a bare scene and checks what the result screen shows and what DataManager
 * keeps afterwards. The menu is loaded first, then the battle, where Game collects the score and
 * the outcome; GameOver reads them in the result scene and the controller is gone after that.
 * Scene changes asked for with LoadScene wait for the end of a frame, and the new scene starts in
 * the following one, hence the pairs of steps.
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
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/HeardSounds.h"
#include "support/ScratchStore.h"
#include "widgets/AudioManager.h"

namespace {

// A stand-in battle holding only the match controller, its labels and the kill feed.
void BuildBareBattle(World& w) {
    SceneObject& feed = RectTransform::Create(w, "count_lines")->gameObject();
    // Both rows get the same two labels, one for the killer and one for the victim.
    for (const char* name : {"count_line_1", "count_line_2"}) {
        SceneObject& row = RectTransform::Create(w, name, &feed.transform())->gameObject();
        for (const char* label : {"killer", "victim"})
            RectTransform::Create(w, label, &row.transform())->gameObject().AddComponent<Text>();
    }
    // The labels are handed over while the scene is being built, before the controller's first
    // frame.
    auto* game = w.CreateObject("Game")->AddComponent<Game>();
    game->FPS_Text = w.CreateObject("fps")->AddComponent<Text>();
    game->score_text = w.CreateObject("score")->AddComponent<Text>();
    game->item_score_1 = w.CreateObject("team0")->AddComponent<Text>();
    game->item_score_2 = w.CreateObject("team1")->AddComponent<Text>();
}

class ResultTest : public ::testing::Test {
protected:
    ScratchStore store{"result-test"};
    World world;

    void SetUp() override {
        Log::SetEcho(false);
        GameScenes::RegisterAll(world);
        // Comes after RegisterAll so that the bare battle takes the real one's place under the
        // same name.
        world.RegisterScene(GameScenes::Battle, BuildBareBattle);
        world.LoadSceneNow(GameScenes::Menu);
        world.Step(0.01f);
    }
    // Plays a battle that ends with `won` and a personal score of `score`, then opens the result.
    GameOver& Finish(bool won, int score) {
        // Two steps: the first ends with the battle being loaded, the second starts it, so
        // Game::instance is there to take the score.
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
    // Declared in the derived class, so it is destroyed before the base's world, which it was
    // built on.
    std::unique_ptr<HeardSounds> sounds;
};

TEST_F(ResultSoundTest, AWinIsHeardAsTheWinTuneAndALossAsTheLoseTune) {
    Finish(true, 10);
    EXPECT_EQ(sounds->Heard(), std::vector<std::string>{"win"});
    // Silences the first tune, so that the list after the second battle holds only what that
    // battle's result plays.
    AudioManager::instance->Stop("win");
    Finish(false, 0);
    EXPECT_EQ(sounds->Heard(), std::vector<std::string>{"lose"});
}

TEST_F(ResultTest, LossShowsLoseInRedAndKeepsTheHighScore) {
    DataManager::instance->SetMaxScore(40);
    // -20 is below the stored 40, so the best must stay as it is.
    GameOver& result = Finish(false, -20);
    EXPECT_EQ(result.title->text, "LOSE");
    EXPECT_EQ(result.title->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(result.score->text, "score:-20");
    EXPECT_EQ(DataManager::instance->GetMaxScore(), 40);
    EXPECT_FALSE(Game::instance);  // the controller is gone once read
}

TEST_F(ResultTest, WinShowsWinInGreenAndRecordsABetterScore) {
    GameOver& result = Finish(true, 30);
    EXPECT_EQ(result.title->text, "WIN");
    EXPECT_EQ(result.title->color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(result.score->text, "score:30");
    store.Reopen();  // as on the next launch
    // 30 beats the empty store's 0, and it is read after reopening, so it must have reached the
    // store itself.
    EXPECT_EQ(DataManager::instance->GetMaxScore(), 30);
}

// The line under the score fits the outcome and announces a new best; the player's kills, deaths
// and the battle's length follow.
TEST_F(ResultTest, TheLineFitsTheOutcomeAndTheTallyFollows) {
    struct Case {
        bool won;
        int best;
        const char* line;
    };
    // The player kills three enemies (+30) and itself once (-10): a score of 20.
    for (const Case& c :
         {Case{true, 40, "大获全胜！"}, Case{true, 10, "新纪录！"}, Case{false, 40, "再接再厉！"},
          Case{false, 0, "新纪录！"}, Case{true, 20, "大获全胜！"}}) {
        SCOPED_TRACE(std::string(c.line) + " best " + std::to_string(c.best));
        // Written straight into the store, so a round can begin with a lower best than the one
        // before, as when 40 is followed by 10.
        IntStore::Default().SetInt("score", c.best);
        world.LoadScene(GameScenes::Battle);
        world.Step(0.01f);
        world.Step(0.01f);
        // The victims are bot_10, bot_11 and bot_12, in seats 11 to 13.
        for (int i = 0; i < 3; ++i)
            Game::instance->ScoreCount("Player", "bot_1" + std::to_string(i), 1, 0, 1, Car::kPlayerSeat,
                                       11 + i);
        // The player destroying itself costs 10 points and counts as a death but not as a kill.
        Game::instance->ScoreCount("Player", "Player", 2, 0, 0, Car::kPlayerSeat, Car::kPlayerSeat);
        // The second death. It leaves the player's score at 20.
        Game::instance->ScoreCount("bot_10", "Player", 1, 1, 0, 10, Car::kPlayerSeat);
        // One long frame makes up the battle's length. 61.5 s and the short frames around it stay
        // under 62, and the fraction is dropped: 1:01.
        world.Step(61.5f);
        Game::instance->GameOver(c.won);
        world.Step(0.01f);
        world.Step(0.01f);
        GameOver& result = *world.FindObjectOfType<GameOver>();
        EXPECT_EQ(result.score->text, "score:20");
        EXPECT_EQ(result.killnum->text, c.line);
        EXPECT_EQ(result.stats->text, "击毁 3   阵亡 2   用时 1:01");
        world.LoadSceneNow(GameScenes::Menu);
        world.Step(0.01f);
    }
}

TEST_F(ResultTest, ResultResetsRobotKindsAndRestartKeepsMapAndCount) {
    DataManager::instance->robotCanTypes = {2};
    DataManager::instance->mapNum = 1;
    DataManager::instance->playerNum = 6;
    GameOver& result = Finish(true, 0);
    // Only the robot kinds go back to the full list; the map and the count set above must last
    // through the restart.
    EXPECT_EQ(DataManager::instance->robotCanTypes, (std::vector<int>{0, 1, 2}));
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
    // Makes sure that no earlier battle left a controller behind, since the result screen would
    // then have an outcome to show.
    ASSERT_FALSE(Game::instance);
    DataManager::instance->robotCanTypes = {1};
    world.LoadSceneNow(GameScenes::Result);
    world.Step(0.01f);
    GameOver& result = *world.FindObjectOfType<GameOver>();
    EXPECT_EQ(result.title->text, "");
    EXPECT_EQ(DataManager::instance->robotCanTypes, (std::vector<int>{0, 1, 2}));
    // With no battle behind it, the screen must not record a score either.
    EXPECT_EQ(DataManager::instance->GetMaxScore(), 0);
    result.BackHome();
    world.Step(0.01f);
    EXPECT_EQ(world.activeScene(), GameScenes::Menu);
}

}  // namespace
