/*
 * Keeps OpenAL's listener and the playing 3D sources in step with their scene objects.
 * AudioSource::Play adds sources through Follow; Render places the listener, drops the sources
 * that have finished and moves the rest.
 */
#include "platform/audio/AudioSystem.h"

#include <AL/al.h>

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

void AudioSystem::SetListener(AudioListener* listener) {
    listener_ = listener;
}

AudioListener* AudioSystem::listener() const {
    return listener_.Get();
}

void AudioSystem::SceneLoaded(World& world, int) {
    // Searches only when no listener has registered itself.
    if (!listener_)
        listener_ = world.FindObjectOfType<AudioListener>();
}

void AudioSystem::Follow(AudioSource* source) {
    Ref<AudioSource> ref(source);
    // A source played again while still followed must not get a second entry.
    if (std::find(followed_.begin(), followed_.end(), ref) == followed_.end())
        followed_.push_back(ref);
}

void AudioSystem::Render(World&) {
    if (!AudioDevice::Current()) {
        // No source has a voice to move now; each is followed again at its next Play.
        followed_.clear();
        return;
    }
    PlaceListener();
    // Runs before the loop below, which dereferences every entry left.
    std::erase_if(followed_, [](const Ref<AudioSource>& s) { return !s || !s->is3D() || !s->isPlaying(); });
    for (const auto& s : followed_)
        s->SyncPosition();
}

void AudioSystem::PlaceListener() {
    glm::vec3 position(0.0f), forward(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
    // A disabled listener counts as none and leaves the defaults above in place.
    if (AudioListener* l = listener_.Get(); l && l->isActiveAndEnabled()) {
        position = l->transform().position();
        forward = l->transform().forward();
        up = l->transform().up();
    }
    // The default forward (0, 0, 1) becomes (0, 0, -1), which is also OpenAL's own default.
    const glm::vec3 p = ToOpenAl(position), f = ToOpenAl(forward), u = ToOpenAl(up);
    const ALfloat orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}
