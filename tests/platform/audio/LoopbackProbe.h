/*
 * Provides the shared base for audio tests: it makes sine clips, renders the mix into memory and
 * reduces it to levels and a frequency. A test sets up its sources in the fixture's world, plays
 * them and calls Listen, which passes the rendered samples to Analyse. Clips, device and analysis
 * share one sample rate, so rendered frames convert directly to seconds.
 */
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace audio_test {

inline constexpr int kRate = 44100;

inline ClipPtr SineClip(float frequency, float seconds, float amplitude = 0.5f) {
    // The length is cut to whole samples: one second gives 44100. At 441 Hz a cycle is exactly 100
    // samples, so a clip of whole cycles also loops without a jump.
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / kRate));
    }
    return std::make_shared<AudioClip>("sine", std::move(samples), kRate);
}

// What a stretch of rendered stereo sounds like.
struct Heard {
    double left = 0.0;       // RMS
    double right = 0.0;      // RMS
    double frequency = 0.0;  // Hz, from the rising zero crossings of the mono sum
    double rms() const { return std::sqrt((left * left + right * right) / 2.0); }
};

// Expects interleaved left and right samples and at least one frame, since the levels are divided
// by the frame count.
inline Heard Analyse(const std::vector<float>& stereo) {
    Heard h;
    const std::size_t frames = stereo.size() / 2;
    double first = -1.0, last = -1.0;
    int crossings = 0;
    float previous = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        const float l = stereo[2 * i], r = stereo[2 * i + 1];
        h.left += l * l;
        h.right += r * r;
        const float mono = l + r;
        if (i > 0 && previous < 0.0f && mono >= 0.0f) {
            // Places the crossing between two frames by linear interpolation. With -0.1 before and
            // 0.3 after, it lies a quarter of a frame past the earlier one.
            const double t = static_cast<double>(i - 1) + previous / (previous - mono);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
        previous = mono;
    }
    h.left = std::sqrt(h.left / static_cast<double>(frames));
    h.right = std::sqrt(h.right / static_cast<double>(frames));
    // n crossings enclose n - 1 whole periods. With fewer than two there is no period to measure,
    // and the frequency stays 0.
    if (crossings > 1)
        h.frequency = (crossings - 1) * kRate / (last - first);
    return h;
}

// A headless world with the audio system, mixing into memory.
class LoopbackTest : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it first, or it has no device to play on.
    void SetUp() override {
        world.AddSystem(&system);
        device = AudioDevice::OpenLoopback(kRate);
        ASSERT_NE(device, nullptr) << "OpenAL Soft lacks the loopback extension";
    }

    // Renders `seconds` after letting OpenAL's gain ramps settle (about 50 ms).
    Heard Listen(double seconds = 0.2) {
        // This first stretch, about 46 ms, is thrown away, but it still moves the playing sources
        // forward.
        device->Render(2048);
        return Analyse(device->Render(static_cast<int>(seconds * kRate)));
    }

    World world;
    AudioSystem system;
    std::unique_ptr<AudioDevice> device;
};

}  // namespace audio_test
