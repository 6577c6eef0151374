#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class MatchFinder;
class SceneObject;
class Toggle;
class ToggleGroupPro;

// The menu: map choice and start, vehicle count and robot kinds, info and user panels,
// the sound switch, the coin button, and a simulated matchmaking sequence.
class Begin : public Cloneable<Begin> {
public:
    std::array<Ref<SceneObject>, 2> sound_btn;
    Ref<SceneObject> info_panel;
    Ref<SceneObject> user_panel;
    Ref<SceneObject> wait_panel;
    Ref<SceneObject> map_panel;
    Ref<Text> wait_info;
    Ref<Text> maxScore_text;
    // The info panel's rules, written as it opens: the controls sit where the hand setting puts them.
    Ref<Text> info_text;
    // The choice controls, which show the stored settings whenever the menu is built: a mark
    // shown for the chosen vehicle count and for the chosen map, and a toggle per robot kind.
    std::vector<std::pair<int, Ref<SceneObject>>> playerNum_marks;
    std::vector<Ref<SceneObject>> map_marks;
    std::vector<Ref<Toggle>> kind_toggles;
    Ref<ToggleGroupPro> kind_group;

    void ChooseMap();
    void StartGame(int mapNum);
    void MultiplayerStartGame();
    void ChangePlayerNum(int playerNum);
    // The last kind left stays: a battle without enemies would never end.
    void ChangeRobotCanTypes(int type);
    void OpenInfo();
    // The rules and controls, with the touch controls on the sides the hand setting gives them.
    static std::string InfoText(bool leftHanded);
    void OpenUser();
    void SetSound();
    void ClosePanel(SceneObject* panel);
    void AddCoin();
    // The multiplayer button: looks for players, then starts a battle.
    void StartWaitingForPlayer();
    void StopWaitingForPlayer();

    void Awake() override;

private:
    void GetSound();
    void ShowChoices();
    Routine WaitingForPlayer();
    // The search of a real battle, in the same panel and texts.
    Routine SearchingForMatch(MatchFinder& finder);
};
