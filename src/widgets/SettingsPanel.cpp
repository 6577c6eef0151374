/*
 * Connects the options controls to the stored settings. A changed control calls its setter in
 * Settings, then Apply, which first runs Show to read the store back into the controls and then
 * hands the values to the audio manager, the frame rate and the players. Because the store sits
 * between input and display, a value the setter adjusts is also the value shown. Open runs only
 * Show, while the listeners are attached once in Start.
 */
#include "widgets/SettingsPanel.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "battle/Game.h"
#include "battle/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "vehicles/Player.h"
#include "widgets/AudioManager.h"

namespace {

const glm::vec4 kChosen{0.96f, 0.72f, 0.2f, 1};
const glm::vec4 kOther{0.22f, 0.32f, 0.42f, 0.95f};

// Rounds to the nearest whole percent, halves away from zero: 0.125 gives 12.5 and then "13%".
std::string Percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%";
}

std::string Times(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f×", v);
    return text;
}

// Takes the refresh step as a member pointer because Apply is private: Start may name it, this
// free function may not. The setter runs before the refresh, so the refresh reads the new value. A
// slider that isn't set is skipped.
template <class Set>
void OnSlide(SettingsPanel* owner, const Ref<Slider>& slider, Set set, void (SettingsPanel::*refresh)()) {
    if (slider)
        slider->onValueChanged.AddListener(owner, [owner, set, refresh](float v) {
            set(v);
            (owner->*refresh)();
        });
}

template <class Set>
void OnFlip(SettingsPanel* owner, const Ref<Toggle>& toggle, Set set, void (SettingsPanel::*refresh)()) {
    if (toggle)
        toggle->onValueChanged.AddListener(owner, [owner, set, refresh](bool on) {
            set(on);
            (owner->*refresh)();
        });
}

}  // namespace

void SettingsPanel::Start() {
    // Each change is stored, then the panel shows and applies what the store now holds.
    const auto refresh = &SettingsPanel::Apply;
    // A drag ends on a marked step: 1.00× can always be found again.
    OnSlide(
        this, sensitivity, [](float v) { Settings::SetAimSensitivity(Settings::NearestSensitivityStep(v)); },
        refresh);
    OnSlide(this, deadZone, Settings::SetDeadZone, refresh);
    OnSlide(this, musicVolume, Settings::SetMusicVolume, refresh);
    OnSlide(this, effectsVolume, Settings::SetEffectsVolume, refresh);
    OnSlide(this, renderScale, Settings::SetRenderScale, refresh);
    OnFlip(this, invertAim, Settings::SetInvertAim, refresh);
    OnFlip(this, leftHanded, Settings::SetLeftHanded, refresh);
    OnFlip(this, showFrameRate, Settings::SetShowFrameRate, refresh);
    // Buttons and caps are matched by index, so frameCaps must follow the order of
    // Settings::kFrameCaps.
    for (std::size_t i = 0; i < frameCaps.size(); ++i) {
        if (!frameCaps[i])
            continue;
        // Copied into the listener by value, since the loop index is gone by the time a click
        // arrives.
        const int cap = Settings::kFrameCaps[i];
        frameCaps[i]->onClick.AddListener(this, [this, cap] {
            Settings::SetFrameCap(cap);
            Apply();
        });
    }
}

// Fills the controls before the panel becomes active, so it never appears with old values.
void SettingsPanel::Open() {
    Show();
    if (panel)
        panel->SetActive(true);
}

void SettingsPanel::Close() {
    if (panel)
        panel->SetActive(false);
}

// Uses the setters that don't notify: a notification would run the listeners, which call Apply and
// so come back here.
void SettingsPanel::Show() {
    if (sensitivity)
        sensitivity->SetValueWithoutNotify(Settings::AimSensitivity());
    if (deadZone)
        deadZone->SetValueWithoutNotify(Settings::DeadZone());
    if (musicVolume)
        musicVolume->SetValueWithoutNotify(Settings::MusicVolume());
    if (effectsVolume)
        effectsVolume->SetValueWithoutNotify(Settings::EffectsVolume());
    if (renderScale)
        renderScale->SetValueWithoutNotify(Settings::RenderScale());
    if (invertAim)
        invertAim->SetIsOnWithoutNotify(Settings::InvertAim());
    if (leftHanded)
        leftHanded->SetIsOnWithoutNotify(Settings::LeftHanded());
    if (showFrameRate)
        showFrameRate->SetIsOnWithoutNotify(Settings::ShowFrameRate());
    // Same order and length as `values`, which is filled by index below.
    const std::array<std::string, 5> texts{
        Times(Settings::AimSensitivity()), Percent(Settings::DeadZone()), Percent(Settings::MusicVolume()),
        Percent(Settings::EffectsVolume()), Percent(Settings::RenderScale())};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i])
            values[i]->text = texts[i];
    }
    // Compares each cap with the stored one; a stored cap outside the list leaves every mark in
    // kOther.
    for (std::size_t i = 0; i < frameCapMarks.size(); ++i) {
        if (frameCapMarks[i])
            frameCapMarks[i]->color = Settings::kFrameCaps[i] == Settings::FrameCap() ? kChosen : kOther;
    }
}

void SettingsPanel::Apply() {
    Show();
    if (AudioManager::instance)
        AudioManager::instance->SetVolume(Settings::MusicVolume(), Settings::EffectsVolume());
    // The frame rate cap and its label are touched only while a Game exists; elsewhere the choice
    // is just stored.
    if (Game::instance) {
        Time::SetTargetFrameRate(Settings::FrameCap());
        if (Game::instance->FPS_Text)
            Game::instance->FPS_Text->gameObject().SetActive(Settings::ShowFrameRate());
    }
    for (Player* p : world().FindObjectsOfType<Player>()) {
        p->aimSensitivity = Settings::AimSensitivity();
        p->invertAim = Settings::InvertAim();
        p->leftHanded = Settings::LeftHanded();
        if (p->joystick)
            p->joystick->deadZone = Settings::DeadZone();
    }
}
