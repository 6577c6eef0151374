#include "battle/Begin.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "battle/DataManager.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "widgets/AudioManager.h"

namespace {
constexpr int kBattleScene = 1;

// The menu plays its sounds when a sound registry exists (a headless run may have none).
void Play(const std::string& name) {
    if (AudioManager::instance)
        AudioManager::instance->Play(name);
}

void ShowInterstitial() {
    if (AdManager::instance)
        AdManager::instance->ShowInterstitialAd();
}

void Show(const Ref<SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}
}  // namespace

void Begin::Start() {
    GetSound();
}

void Begin::ChooseMap() {
    Play("click2");
    Show(map_panel, true);
}

void Begin::StartGame(int mapNum) {
    Play("click2");
    DataManager::instance->mapNum = mapNum;
    world().LoadScene(kBattleScene);
    ShowInterstitial();
}

void Begin::MultiplayerStartGame() {
    Play("click2");
    world().LoadScene(kBattleScene);
    ShowInterstitial();
}

void Begin::ChangePlayerNum(int playerNum) {
    Play("switch");
    DataManager::instance->playerNum = playerNum;
}

void Begin::ChangeRobotCanTypes(int type) {
    Play("switch");
    std::vector<int>& kinds = DataManager::instance->robotCanTypes;
    auto it = std::find(kinds.begin(), kinds.end(), type);
    if (it != kinds.end()) {
        kinds.erase(it);
    } else {
        kinds.push_back(type);
    }
}

void Begin::OpenInfo() {
    Play("click1");
    Show(info_panel, true);
}

void Begin::OpenUser() {
    Play("click1");
    Show(user_panel, true);
    maxScore_text->text = "最高分：" + std::to_string(DataManager::instance->GetMaxScore());
}

void Begin::SetSound() {
    if (AudioManager::instance)
        AudioManager::instance->ChangeSounds();
    GetSound();
}

void Begin::ClosePanel(SceneObject* panel) {
    if (panel)
        panel->SetActive(false);
}

void Begin::AddCoin() {
    if (AdManager::instance)
        AdManager::instance->ShowRewardAd();
}

void Begin::StartWaitingForPlayer() {
    Play("click2");
    StopAllCoroutines();
    StartCoroutine(WaitingForPlayer());
}

void Begin::StopWaitingForPlayer() {
    StopAllCoroutines();
    Show(wait_panel, false);
}

void Begin::GetSound() {
    bool on = !AudioManager::instance || AudioManager::instance->GetHaveSound();
    Show(sound_btn[0], on);
    Show(sound_btn[1], !on);
}

Routine Begin::WaitingForPlayer() {
    Show(wait_panel, true);
    int dots = Random::Range(3, 10);
    std::string message = "匹配中";
    for (int shown = 0; shown < dots; ++shown) {
        message += ".";
        wait_info->text = message;
        co_await WaitForSeconds{0.5f};
    }
    wait_info->text = "匹配成功，正在进入游戏！";
    co_await WaitForSeconds{2.0f};
    world().LoadScene(kBattleScene);
    StopAllCoroutines();
}
