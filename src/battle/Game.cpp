#include "battle/Game.h"

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "ads/AdManager.h"
#include "battle/DataManager.h"
#include "battle/Settings.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "widgets/AudioManager.h"

namespace {

constexpr int kResultScene = 2;
constexpr int kMenuScene = 0;
constexpr float kRowStep = 40.0f;
constexpr float kRowLifetime = 4.0f;

glm::vec4 TeamColor(int teamId) {
    return teamId == 0 ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1);
}

}  // namespace

void Game::Awake() {
    // 120 unless the player capped the rate lower to save battery.
    Time::SetTargetFrameRate(Settings::FrameCap());
    Claim(this);
    Count_Pre = world().Find("count_lines");
    Count_Line_Pre_1 = world().Find("count_line_1");
    Count_Line_Pre_2 = world().Find("count_line_2");
}

void Game::Start() {
    winCondition = DataManager::instance->playerNum;
    startedAt = Time::time();
    if (FPS_Text)
        FPS_Text->gameObject().SetActive(Settings::ShowFrameRate());
}

namespace {

// Below this the frame rate is no longer a number worth showing (nor an integer's worth).
constexpr float kShortestFrameTime = 1e-6f;

}  // namespace

void Game::Update() {
    StackRows();
    m_time += (Time::unscaledDeltaTime() - m_time) * 0.1f;
    // In the result scene's first frame the controller still runs, but its label went with the battle.
    if (!FPS_Text)
        return;
    // Frames of no measurable length (the first ones, a paused clock) leave the label as it was.
    if (!(m_time >= kShortestFrameTime))
        return;
    FPS_Text->text = "FPS:" + std::to_string(static_cast<long long>(std::ceil(1.0f / m_time)));
}

void Game::ScoreCount(const std::string& killer, const std::string& victim, int type, int killerTeamId,
                      int bekilledTeamId, int killerSeat, int victimSeat) {
    const Ref<SceneObject>& pre = type == 1 ? Count_Line_Pre_1 : Count_Line_Pre_2;
    SceneObject* row = world().Instantiate(*pre, &Count_Pre->transform());
    const std::vector<Text*> labels = row->GetComponentsInChildren<Text>(true);
    labels[0]->text = killer;
    labels[0]->color = TeamColor(killerTeamId);
    labels[1]->text = victim;
    labels[1]->color = TeamColor(bekilledTeamId);
    StackRows();
    world().Destroy(row, kRowLifetime);
    LogRow(killer, victim, type, killerTeamId, bekilledTeamId);
    onKillRow.Invoke({killer, victim, type, killerTeamId, bekilledTeamId, killerSeat, victimSeat});

    if (bekilledTeamId == 1 && killerTeamId == 0) {
        ++score_1;
        item_score_1->text = std::to_string(score_1);
        onTeamKills.Invoke(score_1, score_2);
        if (decidesEnd && score_1 >= winCondition)
            GameOver(true);
    } else if (killerTeamId == 1 && bekilledTeamId == 0) {
        ++score_2;
        item_score_2->text = std::to_string(score_2);
        onTeamKills.Invoke(score_1, score_2);
        if (decidesEnd && score_2 >= winCondition)
            GameOver(false);
    }
    // Runs even when the battle has just ended, so the last kill's points reach the result.
    if (killerSeat == Car::kPlayerSeat)
        AddScore(bekilledTeamId == 1 ? 10 : -10);
    playerKills += killerSeat == Car::kPlayerSeat && bekilledTeamId == 1;
    playerDeaths += victimSeat == Car::kPlayerSeat;
}

void Game::StackRows() {
    // In the result scene's first frame the feed has gone with the battle.
    if (!Count_Pre)
        return;
    // The shown rows, oldest first, one step apart below the templates: when an older row goes,
    // the later ones close up.
    int slot = 0;
    for (std::size_t i = 0; i < Count_Pre->ChildCount(); ++i) {
        SceneObject& row = Count_Pre->ChildObject(i);
        if (&row == Count_Line_Pre_1.Get() || &row == Count_Line_Pre_2.Get())
            continue;
        row.GetComponent<RectTransform>()->anchoredPosition = {0.0f, -kRowStep * static_cast<float>(++slot)};
    }
}

void Game::LogRow(const std::string& killer, const std::string& victim, int type, int killerTeamId,
                  int bekilledTeamId) {
    // What the row shows, for whoever reads the output rather than the screen.
    Log::Write("kill feed: " + killer + " [" + (type == 1 ? "direct hit" : "explosion") + "] " + victim +
               " (team " + std::to_string(killerTeamId) + " -> team " + std::to_string(bekilledTeamId) + ")");
}

void Game::AddScore(int add) {
    score += add;
    score_text->text = "SCORE:" + std::to_string(score);
}

float Game::GetBattleSeconds() const {
    return (endedAt >= 0.0f ? endedAt : Time::time()) - startedAt;
}

void Game::GameOver(bool result) {
    isWin = result;
    if (endedAt < 0.0f)
        endedAt = Time::time();
    AudioManager::instance->Stop("bgm1");
    world().LoadScene(kResultScene);
}

void Game::BackHome() {
    AudioManager::instance->Stop("bgm1");
    AudioManager::instance->Play("click1");
    world().Destroy(&instance->gameObject());
    world().LoadScene(kMenuScene);
    if (AdManager::instance)
        AdManager::instance->ShowInterstitialAd();
}
