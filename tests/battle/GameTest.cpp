#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/DataManager.h"
#include "battle/Game.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/HeardSounds.h"
#include "widgets/AudioManager.h"

namespace {

const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};

// A battle scene reduced to what the match controller reads: settings, labels and the kill feed
// (the two row templates sit inside the container, as in the real scene).
class GameTest : public ::testing::Test {
protected:
    World world;
    Text* fps = nullptr;
    Text* scoreText = nullptr;
    Text* team0 = nullptr;
    Text* team1 = nullptr;
    SceneObject* feed = nullptr;
    bool resultLoaded = false;

    void SetUp() override {
        world.RegisterScene(2, [this](World&) { resultLoaded = true; });
        world.CreateObject("DataManager")->AddComponent<DataManager>();
        world.CreateObject("AudioManager")->AddComponent<AudioManager>();
        world.Step(0.01f);
        Build(20);
    }

    // Loads the battle with `playerNum` vehicles and runs its first frame.
    void Build(int playerNum, float firstFrame = 0.01f) {
        DataManager::instance->playerNum = playerNum;
        world.RegisterScene(1, [this](World& w) {
            fps = Label(w, "fps");
            scoreText = Label(w, "score");
            team0 = Label(w, "team0");
            team1 = Label(w, "team1");
            feed = &RectTransform::Create(w, "count_lines")->gameObject();
            for (const char* name : {"count_line_1", "count_line_2"}) {
                SceneObject& row = RectTransform::Create(w, name, &feed->transform())->gameObject();
                Label(w, "killer", &row.transform());
                Label(w, "victim", &row.transform());
            }
            auto* game = w.CreateObject("Game")->AddComponent<Game>();
            game->FPS_Text = fps;
            game->score_text = scoreText;
            game->item_score_1 = team0;
            game->item_score_2 = team1;
        });
        world.LoadSceneNow(1);
        world.Step(firstFrame);
    }
    static Text* Label(World& w, const char* name, Transform* parent = nullptr) {
        return RectTransform::Create(w, name, parent)->gameObject().AddComponent<Text>();
    }
    Game& game() { return *Game::instance; }
    SceneObject& Row(std::size_t index) { return feed->ChildObject(2 + index); }
    Text& RowText(std::size_t row, std::size_t label) {
        return *Row(row).GetComponentsInChildren<Text>()[label];
    }
    void TearDown() override {
        if (Game::instance)
            world.DestroyImmediate(&Game::instance->gameObject());
    }
};

TEST_F(GameTest, KillReportsCountByTeamAndScoreThePlayer) {
    struct Case {
        const char* killer;
        int killerSeat;
        int killerTeam;
        int victimTeam;
        int team0Count;
        int team1Count;
        int score;
        glm::vec4 killerColor;
        glm::vec4 victimColor;
    };
    const Case cases[] = {
        {"Player", Car::kPlayerSeat, 0, 1, 1, 0, 10, kGreen, kRed},  // the player kills an enemy
        {"bot_1", 1, 0, 1, 1, 0, 0, kGreen, kRed},                   // a team mate kills an enemy
        {"bot_10", 10, 1, 0, 0, 1, 0, kRed, kGreen},                 // an enemy kills one of ours
        {"Player", Car::kPlayerSeat, 0, 0, 0, 0, -10, kGreen,
         kGreen},                                   // the player kills a team mate or himself
        {"bot_11", 11, 1, 1, 0, 0, 0, kRed, kRed},  // enemies among themselves
        {"Player", 7, 0, 1, 1, 0, 0, kGreen,
         kRed},  // another seat wearing the name scores the player nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.killer) + " " + std::to_string(c.killerTeam) + "->" +
                     std::to_string(c.victimTeam));
        TearDown();
        Build(20);
        game().ScoreCount(c.killer, "victim", 1, c.killerTeam, c.victimTeam, c.killerSeat, 30);
        ASSERT_EQ(feed->ChildCount(), 3u);
        EXPECT_EQ(RowText(0, 0).text, c.killer);
        EXPECT_EQ(RowText(0, 0).color, c.killerColor);
        EXPECT_EQ(RowText(0, 1).text, "victim");
        EXPECT_EQ(RowText(0, 1).color, c.victimColor);
        EXPECT_EQ(team0->text, c.team0Count ? std::to_string(c.team0Count) : "");
        EXPECT_EQ(team1->text, c.team1Count ? std::to_string(c.team1Count) : "");
        EXPECT_EQ(game().GetScore(), c.score);
        EXPECT_EQ(scoreText->text, c.score ? "SCORE:" + std::to_string(c.score) : "");
    }
}

TEST_F(GameTest, EveryKillFeedRowIsAlsoALogLine) {
    Log::Clear();
    game().ScoreCount("bot_3", "Player", 1, 0, 0);
    game().ScoreCount("bot_12", "bot_4", 2, 1, 0);
    EXPECT_TRUE(Log::Contains("kill feed: bot_3 [direct hit] Player (team 0 -> team 0)"));
    EXPECT_TRUE(Log::Contains("kill feed: bot_12 [explosion] bot_4 (team 1 -> team 0)"));
}

TEST_F(GameTest, ScoreLabelShowsNegativeScores) {
    game().ScoreCount("Player", "bot_1", 2, 0, 0, Car::kPlayerSeat, 1);
    game().ScoreCount("Player", "Player", 2, 0, 0, Car::kPlayerSeat, Car::kPlayerSeat);
    EXPECT_EQ(scoreText->text, "SCORE:-20");
    game().AddScore(30);
    EXPECT_EQ(scoreText->text, "SCORE:10");
}

TEST_F(GameTest, TheKillTargetEndsTheBattleForEitherSide) {
    for (bool team0Wins : {true, false}) {
        SCOPED_TRACE(team0Wins);
        TearDown();
        resultLoaded = false;
        Build(20);
        for (int i = 0; i < 19; ++i)
            game().ScoreCount("bot", "bot", 1, team0Wins ? 0 : 1, team0Wins ? 1 : 0);
        world.Step(0.01f);
        EXPECT_FALSE(resultLoaded);
        // The last kill is the player's: its points still count when the battle ends.
        game().ScoreCount(team0Wins ? "Player" : "bot_10", "bot", 1, team0Wins ? 0 : 1, team0Wins ? 1 : 0,
                          team0Wins ? Car::kPlayerSeat : 10, 12);
        EXPECT_EQ(world.activeScene(), 1);  // the load waits for the end of the frame
        world.Step(0.01f);
        EXPECT_TRUE(resultLoaded);
        ASSERT_TRUE(Game::instance);  // survives the load
        EXPECT_EQ(game().isWin, team0Wins);
        EXPECT_EQ(game().GetScore(), team0Wins ? 10 : 0);
    }
}

TEST_F(GameTest, TheKillTargetIsTheVehicleCountAtTheStart) {
    // The menu's count changing during the battle moves the target neither way.
    DataManager::instance->playerNum = 1;
    game().ScoreCount("bot_1", "bot_10", 1, 0, 1);
    world.Step(0.01f);
    EXPECT_FALSE(resultLoaded);
    DataManager::instance->playerNum = 40;
    for (int i = 0; i < 19; ++i)
        game().ScoreCount("bot_1", "bot_10", 1, 0, 1);
    world.Step(0.01f);
    EXPECT_TRUE(resultLoaded);
    EXPECT_TRUE(game().isWin);
}

TEST_F(GameTest, TheMusicFallsSilentWhenTheBattleEnds) {
    world.DestroyImmediate(&AudioManager::instance->gameObject());
    HeardSounds sounds(world, {"bgm1", "win", "click1"});
    ASSERT_HEARS(sounds.ready());
    AudioManager::instance->Play("bgm1");
    ASSERT_EQ(sounds.Heard(), std::vector<std::string>{"bgm1"});
    game().GameOver(true);
    EXPECT_TRUE(sounds.Heard().empty());
}

TEST_F(GameTest, ATargetOfZeroEndsTheBattleAtTheFirstCountedKill) {
    TearDown();
    Build(0);
    game().ScoreCount("bot_1", "bot_2", 1, 0, 0);  // within a team: not counted
    world.Step(0.01f);
    EXPECT_FALSE(resultLoaded);
    game().ScoreCount("bot_10", "bot_1", 1, 1, 0);
    world.Step(0.01f);
    EXPECT_TRUE(resultLoaded);
    EXPECT_FALSE(game().isWin);
}

TEST_F(GameTest, RowsUseTheirTemplateStackDownwardAndGoAfterFourSeconds) {
    game().ScoreCount("bot_1", "bot_10", 1, 0, 1);
    world.Step(1.0f);
    game().ScoreCount("bot_2", "bot_11", 2, 0, 1);
    ASSERT_EQ(feed->ChildCount(), 4u);
    EXPECT_EQ(Row(0).name, "count_line_1(Clone)");
    EXPECT_EQ(Row(1).name, "count_line_2(Clone)");
    EXPECT_EQ(Row(0).GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0, -40));
    EXPECT_EQ(Row(1).GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0, -80));
    // The templates are left as they were.
    EXPECT_EQ(feed->ChildObject(0).GetComponentsInChildren<Text>()[0]->text, "");

    world.Step(2.9f);  // 3.9 s after the first row
    EXPECT_EQ(feed->ChildCount(), 4u);
    world.Step(0.2f);
    ASSERT_EQ(feed->ChildCount(), 3u);
    EXPECT_EQ(RowText(0, 0).text, "bot_2");
    // Rows already shown are never moved; a new one takes the highest free slot, never a shown
    // row's (counting the rows would have put it on the second row, at -80).
    EXPECT_EQ(Row(0).GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0, -80));
    game().ScoreCount("bot_3", "bot_12", 1, 0, 1);
    EXPECT_EQ(Row(1).GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0, -40));
    game().ScoreCount("bot_4", "bot_13", 1, 0, 1);
    EXPECT_EQ(Row(2).GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0, -120));
    world.Step(1.0f);
    EXPECT_EQ(feed->ChildCount(), 4u);  // the second row went at 4 s
}

TEST_F(GameTest, FrameRateLabelSmoothsTheRealFrameTime) {
    // Game time runs at half speed; the label follows real time. At a steady 60 frames per
    // second the smoothed time after n frames is (1 - 0.9^n) / 60, starting from 0.
    world.clock().timeScale = 0.5f;
    TearDown();
    Build(20, 1.0f / 60.0f);
    auto label = [&] { return std::stoi(fps->text.substr(4)); };
    auto expected = [](int n) { return 60.0 / (1.0 - std::pow(0.9, n)); };
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        if (n == 1 || n == 2 || n == 10 || n == 20 || n == 44 || n == 300) {
            EXPECT_GE(label(), expected(n) - 0.01);
            EXPECT_LE(label(), expected(n) + 1.01);
        }
        if (n == 300)
            break;
        world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(fps->text.substr(0, 4), "FPS:");
}

// A frame of no length (the first, or a stalled clock) shows no division by zero.
TEST_F(GameTest, FrameRateLabelIgnoresFramesOfNoLength) {
    TearDown();
    Build(20, 0.0f);
    EXPECT_EQ(fps->text, "");  // nothing measured yet
    world.Step(1.0f / 60.0f);
    const std::string measured = fps->text;
    ASSERT_EQ(measured, "FPS:600");
    world.Step(0.0f);
    EXPECT_EQ(fps->text.substr(0, 4), "FPS:");
    EXPECT_GT(std::stoll(fps->text.substr(4)), 0);
}

TEST_F(GameTest, BackHomeDestroysTheControllerBeforeTheMenuLoads) {
    bool menuSawGame = true;
    world.RegisterScene(0, [&](World& w) { menuSawGame = w.FindObjectOfType<Game>() != nullptr; });
    game().BackHome();
    world.Step(0.01f);
    EXPECT_EQ(world.activeScene(), 0);
    EXPECT_FALSE(menuSawGame);
    EXPECT_FALSE(Game::instance);
}

}  // namespace
