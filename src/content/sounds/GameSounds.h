#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "widgets/Sound.h"

// The game's sounds, made in code on first use and shared from then on.
// Every entry plays at pitch 0.7, so each clip is stored at 44100 / 0.7 = 63000 Hz: played at that
// pitch it is heard exactly as composed, at 44.1 kHz.
namespace GameSounds {
inline constexpr float kPitch = 0.7f;
inline constexpr int kClipRate = 63000;

const std::vector<std::string>& Names();
// Null for a name the game has no sound for.
ClipPtr Clip(const std::string& name);
// The sound registry's entries as the menu scene holds them, in this order:
// the ten names, volume 1 (loudness is balanced in the clips, since the sound switch
// resets every volume to 1), pitch 0.7, 2D; only "bgm1" loops.
std::vector<Sound> Entries();
}  // namespace GameSounds
