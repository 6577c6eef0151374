#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

// Plays a clip from its scene object. The fields are read at each Play; while a 3D source
// plays, the audio system moves it with its object. With no audio device it plays silently
// but keeps time, so game logic can still ask whether a sound is playing.
class AudioSource final : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    // Copies the configuration, never the playing voice.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    ClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // 0: plain 2D, heard the same wherever it is; 1: 3D at the object's world position.
    // OpenAL mixes either one or the other, so values from 0.5 up count as 3D.
    float spatialBlend = 0.0f;
    // 3D only: full volume up to minDistance, falling off inversely beyond it until maxDistance.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    // Starts from the beginning, also when already playing.
    void Play();
    void Stop();
    // Sets `volume` and hands it to a voice that is playing now, without restarting it.
    void SetPlayingVolume(float value);
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    bool is3D() const { return spatialBlend >= 0.5f; }

    void OnDestroy() override;

private:
    friend class AudioSystem;

    // The OpenAL source on the current device, made on first need.
    unsigned Voice();
    bool HasVoice() const;
    void ReleaseVoice();
    // Follows the object while playing in 3D.
    void SyncPosition();
    double Now() const;

    unsigned source_ = 0;
    std::uint64_t deviceId_ = 0;
    std::uint64_t boundClip_ = 0;
    // Without a device: when the last Play happened (-1: never or stopped), and its settings.
    double startedAt_ = -1.0;
    float startedPitch_ = 1.0f;
    bool startedLoop_ = false;
    ClipPtr startedClip_;
};
