#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

// One named entry of the sound registry, with the audio source made for it.
// Its settings reach the source at each Play, never while it plays.
class Sound {
public:
    std::string name;
    ClipPtr clip;
    float volume = 1.0f;
    float pitch = 0.7f;  // 0 to 3
    bool isLoop = false;
    bool is3D = false;

    void SetUpSound(AudioSource* _theAS);
    // Restarts the source when it is already playing.
    void Play();
    void Stop();
    void SetVolume(float value);
    // The player's volume for this entry's group (music or effects), on top of `volume`; reaches
    // a source that is playing at once.
    void SetGain(float value);

private:
    Ref<AudioSource> theAS;
    float gain = 1.0f;
};
