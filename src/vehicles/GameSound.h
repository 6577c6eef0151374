#pragma once

#include <string>

#include "widgets/AudioManager.h"

// Plays a registry sound by name; silent while no registry exists (a battle started on its own).
namespace GameSound {
inline void Play(const std::string& name) {
    if (AudioManager::instance)
        AudioManager::instance->Play(name);
}
}  // namespace GameSound
