/*
 * Gives each configured sound a child object with its own audio source, then reaches entries by
 * scanning the list for their name. The sources are set up in Awake, so playing and volume changes
 * belong after it.
 */
#include "widgets/AudioManager.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

AudioManager::AudioManager(std::vector<Sound> sounds) : sounds(std::move(sounds)) {}

void AudioManager::Awake() {
    // A copy that destroys itself still builds its sources; they go with its object.
    Claim(this);
    LoadSound();
}

void AudioManager::LoadSound() {
    for (Sound& sound : sounds) {
        SceneObject* holder = world().CreateObject("Sound_" + sound.name);
        holder->transform().SetParent(&transform(), true);
        sound.SetUpSound(holder->AddComponent<AudioSource>());
    }
}

void AudioManager::Play(const std::string& _name) {
    for (Sound& sound : sounds) {
        if (sound.name == _name)
            sound.Play();
    }
}

void AudioManager::Stop(const std::string& _name) {
    for (Sound& sound : sounds) {
        if (sound.name == _name)
            sound.Stop();
    }
}

void AudioManager::SetVolume() {
    // The slider is read once per entry, so `slider` must be set before this is called.
    for (Sound& sound : sounds)
        sound.SetVolume(slider->value());
}

void AudioManager::SetVolume(float music, float effects) {
    for (Sound& sound : sounds)
        sound.SetGain(sound.isLoop ? music : effects);
}

void AudioManager::ChangeSounds() {
    const bool wasOn = haveSound;
    haveSound = !haveSound;
    // `wasOn` is the state before the flip: switching off sends 0, switching on sends 1 whatever
    // the earlier volume was.
    for (Sound& sound : sounds)
        sound.SetVolume(wasOn ? 0.0f : 1.0f);
}
