/*
 * Implements the noise, envelopes, oscillator and filter that the sounds are built from. Only the
 * sample buffer, the noise state and the filter's last output persist between calls; the rest are
 * pure functions of their arguments.
 */
#include "content/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Synth::Synth(float seconds) : samples_(Index(seconds), 0.0f) {}

// A xorshift generator: a non-zero state never becomes zero, so the seed must not be zero.
float Synth::Noise() {
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

void Synth::Normalise(float peak) {
    float largest = 0.0f;
    for (float s : samples_)
        largest = std::max(largest, std::abs(s));
    // Silence is left alone, avoiding a division by zero.
    if (largest <= 0.0f)
        return;
    for (float& s : samples_)
        s *= peak / largest;
}

void Synth::Fade(float inSeconds, float outSeconds) {
    // Fades longer than the buffer are cut to its length.
    const std::size_t in = std::min(Index(inSeconds), size()), out = std::min(Index(outSeconds), size());
    for (std::size_t i = 0; i < in; ++i)
        samples_[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < out; ++i)
        samples_[size() - 1 - i] *= static_cast<float>(i) / out;
}

float Synth::Decay(float t, float tau) {
    return std::exp(-t / tau);
}

float Synth::Pluck(float t, float attack, float tau) {
    if (t < 0.0f)
        return 0.0f;
    if (t < attack)
        return t / attack;
    return Decay(t - attack, tau);
}

float Synth::Sine(float phase) {
    return std::sin(2.0f * std::numbers::pi_v<float> * phase);
}

// Note 69 is 440 Hz and twelve notes double it, so 81 gives 880.
float Synth::NoteHz(int midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f);
}

float LowPass::Step(float x, float cutoffHz) {
    const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoffHz / Synth::kRate);
    y_ += a * (x - y_);
    return y_;
}
