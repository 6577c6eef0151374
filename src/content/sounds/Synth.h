#pragma once

#include <cstdint>
#include <vector>

// Small building blocks for sounds made in code: a mono float buffer at a fixed rate,
// tones, noise, filters and envelopes. Deterministic: the same calls give the same samples.
class Synth {
public:
    static constexpr int kRate = 44100;

    explicit Synth(float seconds);

    std::vector<float>& samples() { return samples_; }
    std::size_t size() const { return samples_.size(); }
    static float Time(std::size_t i) { return static_cast<float>(i) / kRate; }
    static std::size_t Index(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

    // Adds a sample at `i`; past the end it wraps to the start, so tails of a loop carry over.
    void AddWrapped(std::size_t i, float v) { samples_[i % samples_.size()] += v; }

    // White noise in [-1, 1].
    float Noise();

    // Scales so the largest magnitude is `peak`.
    void Normalise(float peak);
    // Linear fades at both ends, so a one-shot starts and stops without a click.
    void Fade(float inSeconds, float outSeconds);

    static float Decay(float t, float tau);
    // Linear rise over `attack` seconds, then exponential decay.
    static float Pluck(float t, float attack, float tau);
    static float Sine(float phase);  // phase in cycles
    static float NoteHz(int midiNote);

private:
    std::vector<float> samples_;
    std::uint32_t noiseState_ = 0x9e3779b9u;
};

// A one-pole low-pass whose cut-off may change per sample.
class LowPass {
public:
    float Step(float x, float cutoffHz);

private:
    float y_ = 0.0f;
};
