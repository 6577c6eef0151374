/*
 * Runs the main menu: its panels, sound button, battle choices and the ways into a battle. Choices
 * are written to DataManager, and ShowChoices redraws the marks and toggles from there, so the
 * data and not the widgets holds the truth. A battle starts either at once or after a waiting
 * coroutine, which polls the current MatchFinder or, without one, simulates a search.
 */
#include "battle/Begin.h"

#include <algorithm>
#include <string>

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
    // The map is stored before the battle scene is requested, so it is in place whenever that
    // scene gets built.
    DataManager::instance->mapNum = mapNum;
    world().LoadScene(kBattleScene);
    ShowInterstitial();
}

void Begin::MultiplayerStartGame() {
    Play("click2");
    // Leaves mapNum alone, so the last map chosen still stands.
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

std::string Begin::InfoText(bool leftHanded) {
    const std::string touch =
        leftHanded
            ? "触屏：右下摇杆移动，左半屏拖动转向与瞄准\n左下按钮开火（按住连发），火炮用滑条调节力度\n"
            : "触屏：左下摇杆移动，右半屏拖动转向与瞄准\n右下按钮开火（按住连发），火炮用滑条调节力度\n";
    return touch +
           "键盘：WASD 或方向键移动，IJKL 瞄准\n空格开火，Esc 或 P 暂停\n"
           "手柄：左摇杆移动，右摇杆瞄准\n右扳机开火，Start 暂停\n"
           "击毁敌人 +10 分，误伤队友 -10 分\n先达到击杀数的队伍获胜";
}

void Begin::OpenInfo() {
    Play("click1");
    Show(info_panel, true);
    // Rebuilt at each opening, so the text follows a left-handed setting changed since the last
    // time.
    if (info_text)
        info_text->text = InfoText(Settings::LeftHanded());
}

void Begin::OpenUser() {
    Play("click1");
    Show(user_panel, true);
    maxScore_text->text = "最高分：" + std::to_string(DataManager::instance->GetMaxScore());
}

void Begin::SetSound() {
    if (AudioManager::instance)
        AudioManager::instance->ChangeSounds();
    // Runs after the switch, so the button shows the new state.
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
    // Stops a wait already running, so a second press can't leave two coroutines writing to
    // wait_info and loading the scene.
    StopAllCoroutines();
    if (MatchFinder::current)
        StartCoroutine(SearchingForMatch(*MatchFinder::current));
    else
        StartCoroutine(WaitingForPlayer());
}

void Begin::StopWaitingForPlayer() {
    // Stopped before Cancel, so the search coroutine doesn't wake to a Failed status and show a
    // failure line. This also covers the two seconds after a match is found: the scene isn't
    // loaded and the finder is told to give the match up.
    StopAllCoroutines();
    if (MatchFinder::current)
        MatchFinder::current->Cancel();
    Show(wait_panel, false);
}

void Begin::GetSound() {
    // Without a sound registry the button shows as on.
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
        // Set without notifying, since this only mirrors the stored kinds; a notification could be
        // taken for the player's own choice and flip a kind again.
        if (kind_toggles[kind])
            kind_toggles[kind]->SetIsOnWithoutNotify(
                std::find(kinds.begin(), kinds.end(), static_cast<int>(kind)) != kinds.end());
    }
    if (kind_group)
        kind_group->OnTogglesValueChanged(true);
}

Routine Begin::WaitingForPlayer() {
    Show(wait_panel, true);
    // Each dot takes half a second and the success line two more, so 4 dots mean the battle loads
    // after about 4 seconds.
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
    // Asks again for the status that ended the loop, which relies on a finder keeping its result
    // once settled, as OnlineMatch does.
    if (finder.Poll() == MatchFinder::Status::Failed) {
        wait_info->text = finder.Failure();
        // Leaves the failure readable for three seconds, then returns to the menu without loading
        // a scene.
        co_await WaitForSeconds{3.0f};
        Show(wait_panel, false);
        co_return;
    }
    wait_info->text = "匹配成功，正在进入游戏！";
    co_await WaitForSeconds{2.0f};
    world().LoadScene(kBattleScene);
    StopAllCoroutines();
}
