#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Button;
class Image;
class SceneObject;
class Slider;
class Text;
class Toggle;

// The options panel, opened from the menu and from the battle's pause: every control shows the
// stored option when the panel opens, and each change is stored at once and takes effect at
// once (volumes, frame rate label and cap, the player's aim and stick).
class SettingsPanel : public Cloneable<SettingsPanel> {
public:
    Ref<SceneObject> panel;
    Ref<Slider> sensitivity;  // 0.25 to 4
    Ref<Toggle> invertAim;
    Ref<Slider> deadZone;  // 0 to 0.3
    Ref<Toggle> leftHanded;
    Ref<Slider> musicVolume;
    Ref<Slider> effectsVolume;
    Ref<Toggle> showFrameRate;
    Ref<Slider> renderScale;  // 0.5 to 1
    // 30, 60 and 120 frames a second; the chosen one is marked.
    std::array<Ref<Button>, 3> frameCaps;
    std::array<Ref<Image>, 3> frameCapMarks;
    // The value beside each slider: sensitivity, dead zone, music, effects, render scale.
    std::array<Ref<Text>, 5> values;

    void Open();
    void Close();

    void Start() override;

private:
    void Show();
    void Apply();
};
