/*
 * Plays a clip through an OpenAL source, the voice, which is made on the current device when first
 * needed. Play copies the fields to the voice and also notes the start time, pitch, loop flag and
 * clip, from which isPlaying and time answer when there is no device. A voice belongs to one
 * device id and counts as gone once another device is current. 3D sources register with
 * AudioSystem, which then keeps calling SyncPosition.
 */
#include "platform/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace {
// OpenAL rejects a pitch of 0 and keeps the old one; the slowest it takes stands in.
constexpr float kMinPitch = 1e-3f;
}  // namespace

// The voice fields keep their defaults; a shared source_ would be deleted by both copies.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance) {}

AudioSource::~AudioSource() {
    ReleaseVoice();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

bool AudioSource::HasVoice() const {
    const AudioDevice* device = AudioDevice::Current();
    // The number in source_ may name some other source on a later device, so the device id has to
    // match as well.
    return source_ != 0 && device && device->id() == deviceId_;
}

unsigned AudioSource::Voice() {
    AudioDevice* device = AudioDevice::Current();
    if (!device)
        return 0;
    if (!HasVoice()) {
        source_ = device->NewSource();
        deviceId_ = device->id();
        // A new source has no buffer, so Play must attach the clip again.
        boundClip_ = 0;
    }
    return source_;
}

void AudioSource::ReleaseVoice() {
    // A voice on a device that is no longer current is left to that device's destructor.
    if (HasVoice())
        AudioDevice::Current()->DeleteSource(source_);
    source_ = 0;
    deviceId_ = 0;
}

double AudioSource::Now() const {
    // Unscaled, because a real device also plays at its own pace whatever the game's time scale.
    return world().clock().unscaledTime;
}

void AudioSource::Play() {
    const float playPitch = std::max(pitch, kMinPitch);
    // Recorded before the voice is requested, so the timing also works without a device. A null or
    // empty clip gives -1, which reads as not playing.
    startedAt_ = clip && clip->frames() > 0 ? Now() : -1.0;
    startedPitch_ = playPitch;
    startedLoop_ = loop;
    startedClip_ = clip;

    const unsigned s = Voice();
    if (s == 0)
        return;
    if (!clip) {
        alSourceStop(s);
        return;
    }
    if (boundClip_ != clip->id()) {
        // OpenAL does not let the buffer of a playing or paused source be changed, so it is
        // stopped first.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(AudioDevice::Current()->BufferOf(*clip)));
        boundClip_ = clip->id();
    }
    alSourcef(s, AL_PITCH, playPitch);
    alSourcef(s, AL_GAIN, std::max(volume, 0.0f));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(s, AL_MAX_DISTANCE, maxDistance);
    if (is3D()) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        SyncPosition();
        if (auto* system = world().GetSystem<AudioSystem>())
            system->Follow(this);
    } else {
        // At the listener itself: no panning and no distance fall-off.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    // A playing source restarts from the beginning.
    alSourcePlay(s);
}

void AudioSource::Stop() {
    startedAt_ = -1.0;
    if (HasVoice())
        alSourceStop(source_);
}

void AudioSource::SetPlayingVolume(float value) {
    volume = value;
    if (HasVoice())
        alSourcef(source_, AL_GAIN, std::max(volume, 0.0f));
}

bool AudioSource::isPlaying() const {
    // With a device open only the voice counts: a sound started while there was none reads as not
    // playing until the next Play.
    if (AudioDevice::Current()) {
        if (!HasVoice())
            return false;
        ALint state = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    if (startedAt_ < 0.0 || !startedClip_)
        return false;
    // A 3 s clip at pitch 2 is still playing after 1 s, with 2 s consumed, and over after 1.5 s.
    return startedLoop_ || (Now() - startedAt_) * startedPitch_ < startedClip_->length();
}

float AudioSource::time() const {
    if (AudioDevice::Current()) {
        if (!HasVoice())
            return 0.0f;
        ALfloat offset = 0.0f;
        alGetSourcef(source_, AL_SEC_OFFSET, &offset);
        return offset;
    }
    if (!isPlaying())
        return 0.0f;
    const float elapsed = static_cast<float>((Now() - startedAt_) * startedPitch_);
    // A looping 2 s clip at pitch 1 is at 1 s after 5 s.
    return startedLoop_ ? std::fmod(elapsed, startedClip_->length()) : elapsed;
}

void AudioSource::SyncPosition() {
    if (!HasVoice())
        return;
    const glm::vec3 p = AudioSystem::ToOpenAl(transform().position());
    alSource3f(source_, AL_POSITION, p.x, p.y, p.z);
}
