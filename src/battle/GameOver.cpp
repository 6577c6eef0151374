/*
 * Fills the result screen once, from the Game object still alive after the battle, then stores the
 * score and destroys that object. ShowOutcome must come before CountData, and both before the
 * destroy, because they read the finished battle from it. Both ways out share Leave and differ
 * only in the scene they load.
 */
#include "battle/GameOver.h"

#include <cstdio>
#include <string>

#include "ads/AdManager.h"
#include "battle/DataManager.h"
#include "battle/Game.h"
#include "platform/core/World.h"
#include "widgets/AudioManager.h"

namespace {
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};

void Play(const std::string& name) {
    if (AudioManager::instance)
        AudioManager::instance->Play(name);
}
}  // namespace

void GameOver::Start() {
    // Opened on its own, with no battle before it, there is no outcome to show.
    Game* game = Game::instance.Get();
    if (game)
        ShowOutcome(*game);
    // Called without a battle too, since it also puts all three robot kinds back for the next one.
    CountData();
    if (game)
        world().Destroy(&game->gameObject());
    if (AdManager::instance)
        AdManager::instance->showBannerAd();
}

void GameOver::ShowOutcome(const Game& game) {
    if (game.isWin) {
        Play("win");
        title->text = "WIN";
        title->color = kGreen;
    } else {
        Play("lose");
        title->text = "LOSE";
        title->color = kRed;
    }
    score->text = "score:" + std::to_string(game.GetScore());
    // Read before CountData stores the score: only a strictly better one is a new best.
    const bool best = game.GetScore() > DataManager::instance->GetMaxScore();
    if (killnum)
        killnum->text = best ? "新纪录！" : game.isWin ? "大获全胜！" : "再接再厉！";
    if (stats) {
        // The cast drops the fraction: 125.9 seconds becomes 125 and shows as 2:05.
        const int seconds = static_cast<int>(game.GetBattleSeconds());
        char time[16];
        std::snprintf(time, sizeof time, "%d:%02d", seconds / 60, seconds % 60);
        stats->text = "击毁 " + std::to_string(game.GetPlayerKills()) + "   阵亡 " +
                      std::to_string(game.GetPlayerDeaths()) + "   用时 " + time;
    }
}

void GameOver::CountData() {
    DataManager::instance->robotCanTypes = {0, 1, 2};
    if (Game::instance)
        DataManager::instance->SetMaxScore(Game::instance->GetScore());
}

void GameOver::BackHome() {
    Leave(0);
}

void GameOver::ReStart() {
    Leave(1);
}

void GameOver::Leave(int scene) {
    if (AudioManager::instance)
        AudioManager::instance->Stop("bgm1");
    Play("click1");
    world().LoadScene(scene);
    // Asked for after the scene load; without an ad manager the screen is left just the same.
    if (AdManager::instance)
        AdManager::instance->ShowInterstitialAd();
}
