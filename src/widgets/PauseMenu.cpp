#include "widgets/PauseMenu.h"

#include "platform/core/Pause.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "widgets/SettingsPanel.h"

void PauseMenu::Start() {
    if (panel)
        panel->SetActive(false);
}

bool PauseMenu::IsOpen() const {
    return Pause::IsHeld(Pause::Reason::Player);
}

void PauseMenu::Open() {
    Pause::Hold(Pause::Reason::Player);
    if (panel)
        panel->SetActive(true);
}

void PauseMenu::Resume() {
    if (settings)
        settings->Close();
    if (panel)
        panel->SetActive(false);
    Pause::Release(world(), Pause::Reason::Player);
}

void PauseMenu::Toggle() {
    if (IsOpen()) {
        Resume();
    } else {
        Open();
    }
}

void PauseMenu::OpenSettings() {
    if (settings)
        settings->Open();
}

void PauseMenu::Leave() {
    if (panel && homeConfirm)
        panel->SetActive(false);
    if (home)
        home->onClick.Invoke();
}

void PauseMenu::Update() {
    // Coming back to the window finds the battle paused, not running on under the player.
    if (Pause::IsHeld(Pause::Reason::Focus) && !IsOpen())
        Open();
    // The player chose to stay: back to the pause panel.
    if (IsOpen() && panel && !panel->activeSelf() && !(homeConfirm && homeConfirm->activeSelf()))
        panel->SetActive(true);
}

void PauseMenu::OnDestroy() {
    // Leaving the battle while paused: the next scene's time runs.
    Pause::Release(world(), Pause::Reason::Player);
}
