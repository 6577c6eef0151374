#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/ui/Slider.h"
#include "widgets/Sound.h"

// The game's sound registry: every entry gets an audio source of its own on a child object
// "Sound_<name>", and the game plays and stops sounds by name. Also holds the sound switch.
// Lives from the menu scene on, across every scene load.
class AudioManager : public Cloneable<AudioManager>, public Singleton<AudioManager> {
public:
    // The entries, as the scene configures them.
    explicit AudioManager(std::vector<Sound> sounds = {});

    Ref<Slider> slider;

    // Every entry of that name, in configuration order; an unknown name does nothing.
    void Play(const std::string& _name);
    void Stop(const std::string& _name);
    // Every entry's volume becomes the slider's value.
    void SetVolume();
    // The player's two volumes: looping entries are music, the rest effects. Both multiply the
    // entries' own volumes and reach playing sounds at once; 1 leaves the entries as they are.
    void SetVolume(float music, float effects);
    bool GetHaveSound() const { return haveSound; }
    // Flips the switch; entries go silent (or back to full volume) from their next start.
    void ChangeSounds();

    void Awake() override;

private:
    void LoadSound();

    bool haveSound = true;
    std::vector<Sound> sounds;
};
