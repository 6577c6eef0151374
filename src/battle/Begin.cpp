#include "battle/Begin.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "battle/DataManager.h"
#include "battle/MatchFinder.h"
#include "battle/Settings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/Toggle.h"
#include "widgets/AudioManager.h"
#include "widgets/ToggleGroupPro.h"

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

// At once when the menu is built: an advert may hold the game before its first step, with the
// menu drawn behind it.
void Begin::Awake() {
    GetSound();
    ShowChoices();
    // The player's stored volumes, from the first screen on.
    if (AudioManager::instance)
        AudioManager::instance->SetVolume(Settings::MusicVolume(), Settings::EffectsVolume());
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
    ShowChoices();
}

void Begin::ChangeRobotCanTypes(int type) {
    Play("switch");
    std::vector<int>& kinds = DataManager::instance->robotCanTypes;
    auto it = std::find(kinds.begin(), kinds.end(), type);
    if (it == kinds.end()) {
        kinds.push_back(type);
    } else if (kinds.size() > 1) {
        kinds.erase(it);
    }
    ShowChoices();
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
    if (MatchFinder::current)
        StartCoroutine(SearchingForMatch(*MatchFinder::current));
    else
        StartCoroutine(WaitingForPlayer());
}

void Begin::StopWaitingForPlayer() {
    StopAllCoroutines();
    if (MatchFinder::current)
        MatchFinder::current->Cancel();
    Show(wait_panel, false);
}

void Begin::GetSound() {
    bool on = !AudioManager::instance || AudioManager::instance->GetHaveSound();
    Show(sound_btn[0], on);
    Show(sound_btn[1], !on);
}

void Begin::ShowChoices() {
    const DataManager& data = *DataManager::instance;
    for (const auto& [count, mark] : playerNum_marks)
        Show(mark, count == data.playerNum);
    for (std::size_t map = 0; map < map_marks.size(); ++map)
        Show(map_marks[map], static_cast<int>(map) == data.mapNum);
    const std::vector<int>& kinds = data.robotCanTypes;
    for (std::size_t kind = 0; kind < kind_toggles.size(); ++kind) {
        if (kind_toggles[kind])
            kind_toggles[kind]->SetIsOnWithoutNotify(
                std::find(kinds.begin(), kinds.end(), static_cast<int>(kind)) != kinds.end());
    }
    if (kind_group)
        kind_group->OnTogglesValueChanged(true);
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

Routine Begin::SearchingForMatch(MatchFinder& finder) {
    Show(wait_panel, true);
    finder.Start();
    constexpr float kPollSeconds = 0.1f;
    constexpr int kPollsPerDot = 5;
    constexpr int kMostDots = 9;
    int polls = 0;
    while (finder.Poll() == MatchFinder::Status::Searching) {
        // A dot every half second, as the simulated search shows them, starting over after nine.
        const int dots = polls / kPollsPerDot % kMostDots + 1;
        wait_info->text = "匹配中" + std::string(static_cast<std::size_t>(dots), '.');
        ++polls;
        co_await WaitForSeconds{kPollSeconds};
    }
    if (finder.Poll() == MatchFinder::Status::Failed) {
        wait_info->text = finder.Failure();
        co_await WaitForSeconds{3.0f};
        Show(wait_panel, false);
        co_return;
    }
    wait_info->text = "匹配成功，正在进入游戏！";
    co_await WaitForSeconds{2.0f};
    world().LoadScene(kBattleScene);
    StopAllCoroutines();
}
