#include "widgets/Sound.h"

void Sound::SetUpSound(AudioSource* _theAS) {
    theAS = _theAS;
    theAS->clip = clip;
}

void Sound::Play() {
    theAS->pitch = pitch;
    theAS->volume = volume;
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
