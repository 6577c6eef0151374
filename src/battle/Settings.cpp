/*
 * Turns each option into an integer in the default IntStore and back, with no cached copy, so a
 * getter sees whatever the store holds at that moment. Fractions go through ReadFraction and
 * WriteFraction, which share one scale and clamp to the range they are given; switches are stored
 * as 0 or 1. A getter and its setter must agree on the key and, for fractions, on the range.
 */
#include "battle/Settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/IntStore.h"

namespace {

// Fractions are stored in hundredths: the store keeps integers.
constexpr float kHundredths = 100.0f;

int Read(const char* key, int fallback) {
    return IntStore::Default().GetInt(key, fallback);
}

// A missing key is written even when the value equals the default, so an explicit choice is
// recorded.
void Write(const char* key, int value) {
    IntStore& store = IntStore::Default();
    // A slider reports every step of a drag; the file is written only when the value changes.
    if (store.HasKey(key) && store.GetInt(key) == value)
        return;
    store.SetInt(key, value);
}

// The fallback makes the same trip through hundredths as a stored value: 1.0 becomes 100 and
// returns as 1.0.
float ReadFraction(const char* key, float fallback, float low, float high) {
    const int stored = Read(key, static_cast<int>(std::lround(fallback * kHundredths)));
    return std::clamp(static_cast<float>(stored) / kHundredths, low, high);
}

void WriteFraction(const char* key, float value, float low, float high) {
    // NaN would pass through std::clamp unchanged and has no meaningful integer form, so the
    // stored value stays.
    if (std::isnan(value))
        return;
    Write(key, static_cast<int>(std::lround(std::clamp(value, low, high) * kHundredths)));
}

}  // namespace

float Settings::AimSensitivity() {
    return ReadFraction("opt_aim_sensitivity", 1.0f, kMinSensitivity, kMaxSensitivity);
}
// Only a strictly closer step replaces the best, so a tie keeps the lower one: 2.5 gives 2.0, not
// 3.0.
float Settings::NearestSensitivityStep(float value) {
    float best = kSensitivitySteps[0];
    for (float step : kSensitivitySteps) {
        if (std::fabs(step - value) < std::fabs(best - value))
            best = step;
    }
    return best;
}

void Settings::SetAimSensitivity(float value) {
    WriteFraction("opt_aim_sensitivity", value, kMinSensitivity, kMaxSensitivity);
}

bool Settings::InvertAim() {
    return Read("opt_invert_aim", 0) != 0;
}
void Settings::SetInvertAim(bool on) {
    Write("opt_invert_aim", on ? 1 : 0);
}

float Settings::DeadZone() {
    return ReadFraction("opt_dead_zone", 0.0f, 0.0f, kMaxDeadZone);
}
void Settings::SetDeadZone(float value) {
    WriteFraction("opt_dead_zone", value, 0.0f, kMaxDeadZone);
}

bool Settings::LeftHanded() {
    return Read("opt_left_handed", 0) != 0;
}
void Settings::SetLeftHanded(bool on) {
    Write("opt_left_handed", on ? 1 : 0);
}

float Settings::MusicVolume() {
    return ReadFraction("opt_music_volume", 1.0f, 0.0f, 1.0f);
}
void Settings::SetMusicVolume(float value) {
    WriteFraction("opt_music_volume", value, 0.0f, 1.0f);
}

float Settings::EffectsVolume() {
    return ReadFraction("opt_effects_volume", 1.0f, 0.0f, 1.0f);
}
void Settings::SetEffectsVolume(float value) {
    WriteFraction("opt_effects_volume", value, 0.0f, 1.0f);
}

bool Settings::ShowFrameRate() {
    return Read("opt_show_fps", 1) != 0;
}
void Settings::SetShowFrameRate(bool on) {
    Write("opt_show_fps", on ? 1 : 0);
}

float Settings::RenderScale() {
    return ReadFraction("opt_render_scale", 1.0f, kMinRenderScale, 1.0f);
}
void Settings::SetRenderScale(float value) {
    WriteFraction("opt_render_scale", value, kMinRenderScale, 1.0f);
}

// A stored cap outside the list reads as 120, not as its nearest neighbour: 90 gives 120.
int Settings::FrameCap() {
    const int stored = Read("opt_frame_cap", 120);
    for (int cap : kFrameCaps) {
        if (cap == stored)
            return cap;
    }
    return 120;
}
// An unlisted cap is ignored and the earlier choice stays.
void Settings::SetFrameCap(int fps) {
    for (int cap : kFrameCaps) {
        if (cap == fps)
            Write("opt_frame_cap", fps);
    }
}

Settings::Difficulty Settings::RobotDifficulty() {
    const int stored = Read("opt_robot_difficulty", static_cast<int>(Difficulty::Normal));
    // Clamped before the cast so the result is a named enumerator: a stored 7 reads as Hard.
    return static_cast<Difficulty>(std::clamp(stored, 0, 2));
}
void Settings::SetRobotDifficulty(Difficulty difficulty) {
    Write("opt_robot_difficulty", static_cast<int>(difficulty));
}
