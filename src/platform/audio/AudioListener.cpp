/*
 * Registers the listener with its world's audio system on waking, replacing any earlier one.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

void AudioListener::Awake() {
    if (auto* system = world().GetSystem<AudioSystem>())
        system->SetListener(this);
}
