/*
 * Holds one sound's settings and copies them to its audio source; SetUpSound must come before Play
 * and Stop, which use that source.
 */
#include "widgets/Sound.h"

void Sound::SetUpSound(AudioSource* _theAS) {
    theAS = _theAS;
    theAS->clip = clip;
}

void Sound::Play() {
    theAS->pitch = pitch;
    theAS->volume = volume * gain;
    theAS->loop = isLoop;
    theAS->spatialBlend = is3D ? 1.0f : 0.0f;
    theAS->Play();
}

void Sound::Stop() {
    theAS->Stop();
}

void Sound::SetVolume(float value) {
    volume = value;
}

void Sound::SetGain(float value) {
    if (value == gain)
        return;
    gain = value;
    // Volume 0.8 with gain 0.5 is heard at 0.4; a silent source gets the product at its next Play.
    if (theAS && theAS->isPlaying())
        theAS->SetPlayingVolume(volume * gain);
}
