#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class SceneObject;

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

    void ChooseMap();
    void StartGame(int mapNum);
    void MultiplayerStartGame();
    void ChangePlayerNum(int playerNum);
    void ChangeRobotCanTypes(int type);
    void OpenInfo();
    void OpenUser();
    void SetSound();
    void ClosePanel(SceneObject* panel);
    void AddCoin();
    // The multiplayer button: looks for players, then starts a battle.
    void StartWaitingForPlayer();
    void StopWaitingForPlayer();

    void Start() override;

private:
    void GetSound();
    Routine WaitingForPlayer();
};
