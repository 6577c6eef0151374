/*
 * Plays `soundName` once through the audio manager when there is one.
 */
#include "widgets/PlayOnStart.h"

#include "widgets/AudioManager.h"

void PlayOnStart::Start() {
    if (AudioManager::instance)
        AudioManager::instance->Play(soundName);
}
