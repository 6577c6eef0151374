#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Button;
class SceneObject;
class SettingsPanel;

// The battle's pause: the pause button, Escape or P, a gamepad's Start, or the window losing the
// player's attention stop scaled time and show a small panel to resume, open the settings or
// leave (through the home button, so leaving asks as the home button does).
class PauseMenu : public Cloneable<PauseMenu> {
public:
    Ref<SceneObject> panel;
    Ref<SettingsPanel> settings;
    Ref<Button> home;
    // The home button's leave / stay question; the pause panel steps aside while it is asked.
    Ref<SceneObject> homeConfirm;

    void Open();
    void Resume();
    void Toggle();
    void OpenSettings();
    void Leave();
    bool IsOpen() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
