// Plays every game sound through the sound registry into a loopback device and writes what
// is heard to <folder>/<name>.wav (the music twice round, to hear its seam), for listening
// and for measuring with sox.
#include <cstdio>
#include <string>

#include "content/sounds/GameSounds.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFile.h"
#include "platform/core/World.h"
#include "widgets/AudioManager.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    World world;
    AudioSystem system;
    world.AddSystem(&system);
    auto device = AudioDevice::OpenLoopback(44100);
    if (!device) {
        std::fprintf(stderr, "render-sounds: no loopback device\n");
        return 1;
    }
    world.CreateObject("AudioManager")->AddComponent<AudioManager>(GameSounds::Entries());
    world.Step(0.01f);

    for (const Sound& entry : GameSounds::Entries()) {
        const float heard = entry.clip->length() / entry.pitch;
        const float seconds = entry.isLoop ? 2.0f * heard : heard + 0.1f;
        AudioManager::instance->Play(entry.name);
        const auto samples = device->Render(static_cast<int>(seconds * device->sampleRate()));
        AudioManager::instance->Stop(entry.name);
        const std::string path = folder + "/" + entry.name + ".wav";
        if (!WavFile::Write(path, samples, device->sampleRate(), 2)) {
            std::fprintf(stderr, "render-sounds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s  %.2f s\n", path.c_str(), seconds);
    }
    return 0;
}
