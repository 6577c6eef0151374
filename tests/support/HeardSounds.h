#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "widgets/AudioManager.h"

// A listening test needs the loopback device: missing on the desktop it is a failure; the
// browser build's OpenAL has none, so there the test is skipped.
#ifdef __EMSCRIPTEN__
#define ASSERT_HEARS(ready) \
    if (!(ready))           \
    GTEST_SKIP() << "the browser's OpenAL has no loopback device"
#else
#define ASSERT_HEARS(ready) ASSERT_TRUE(ready)
#endif

// A sound registry whose entries are steady tones, each at a pitch of its own, mixed into memory
// by a loopback device: what the mix sounds like tells which entries are playing.
class HeardSounds {
public:
    static constexpr int kRate = 44100;

    // Makes the registry (the world's AudioManager must be gone) and the device.
    HeardSounds(World& world, const std::vector<std::string>& names) : world_(world), names_(names) {
        world.AddSystem(&system_);
        device_ = AudioDevice::OpenLoopback(kRate);
        std::vector<Sound> entries;
        for (std::size_t i = 0; i < names.size(); ++i) {
            Sound s;
            s.name = names[i];
            s.clip = Tone(Pitch(i));
            s.pitch = 1.0f;
            s.isLoop = true;
            entries.push_back(s);
        }
        world.CreateObject("AudioManager")->AddComponent<AudioManager>(entries);
    }
    ~HeardSounds() { world_.RemoveSystem(&system_); }

    bool ready() const { return device_ != nullptr; }

    // The entries heard in the next tenth of a second of the mix.
    std::vector<std::string> Heard() {
        device_->Render(2048);  // past OpenAL's gain ramps
        const std::vector<float> stereo = device_->Render(kRate / 10);
        std::vector<std::string> heard;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (Amplitude(stereo, Pitch(i)) > 0.05)
                heard.push_back(names_[i]);
        }
        return heard;
    }
    bool Hears(const std::string& name) {
        const std::vector<std::string> heard = Heard();
        return std::find(heard.begin(), heard.end(), name) != heard.end();
    }

private:
    static double Pitch(std::size_t i) { return 300.0 + 170.0 * static_cast<double>(i); }
    static ClipPtr Tone(double hz) {
        std::vector<float> samples(static_cast<std::size_t>(kRate));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.3f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate));
        return std::make_shared<AudioClip>("tone", std::move(samples), kRate);
    }
    // The amplitude of the left channel at `hz` (a single-bin Fourier sum).
    static double Amplitude(const std::vector<float>& stereo, double hz) {
        const std::size_t frames = stereo.size() / 2;
        double re = 0.0, im = 0.0;
        for (std::size_t i = 0; i < frames; ++i) {
            const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
            re += stereo[2 * i] * std::cos(phase);
            im += stereo[2 * i] * std::sin(phase);
        }
        return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(frames);
    }

    World& world_;
    std::vector<std::string> names_;
    AudioSystem system_;
    std::unique_ptr<AudioDevice> device_;
};
