#include "content/sounds/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "content/sounds/Synth.h"

namespace {

constexpr float kBeat = 0.5f;
constexpr float kBar = 4.0f * kBeat;
constexpr int kBars = 4;

// Adds `voice(t)` for t in [0, length) from `start`, wrapping round the loop's end. The voice is
// asked for its samples in order, so it may carry state from one to the next.
template <class Voice>
void Add(Synth& s, float start, float length, Voice voice) {
    const std::size_t first = Synth::Index(start), count = Synth::Index(length);
    for (std::size_t i = 0; i < count; ++i)
        s.AddWrapped(first + i, voice(Synth::Time(i)));
}

// A tone of harmonics (weights of the fundamental, twice it, ...), one sample after another. The
// fundamental's phase turns by a fixed step each sample, and each harmonic follows from the two
// below it (sin (n+1)x = 2 cos x sin nx - sin (n-1)x): a few multiplications a sample in place
// of a sine per harmonic, which made the music most of the sounds' start-up time.
class Tone {
public:
    Tone(float hz, std::initializer_list<float> harmonics) : harmonics_(harmonics) {
        const double step = 2.0 * std::numbers::pi * hz / Synth::kRate;
        stepCos_ = std::cos(step);
        stepSin_ = std::sin(step);
    }

    float Next() {
        double below = 0.0, current = sin_, v = 0.0;
        for (float h : harmonics_) {
            v += h * current;
            const double above = 2.0 * cos_ * current - below;
            below = current;
            current = above;
        }
        const double c = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = c;
        return static_cast<float>(v);
    }

private:
    std::vector<float> harmonics_;
    double stepCos_, stepSin_;
    double cos_ = 1.0, sin_ = 0.0;
};

}  // namespace

std::vector<float> Music::Bgm1() {
    Synth s(kBar * kBars);
    // Chord tones (MIDI) of each bar: C, Am, F, G.
    const std::array<std::array<int, 3>, kBars> chords = {
        {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 0, 2};  // index 3: the root an octave up

    for (int bar = 0; bar < kBars; ++bar) {
        const float barStart = kBar * static_cast<float>(bar);
        const auto& chord = chords[static_cast<std::size_t>(bar)];

        for (int note : chord) {
            const float hz = Synth::NoteHz(note);
            Add(s, barStart, kBar + 0.4f, [tone = Tone(hz, {1.0f, 0.2f})](float t) mutable {
                const float swell =
                    std::min(t / 0.2f, 1.0f) * (t < kBar ? 1.0f : Synth::Decay(t - kBar, 0.12f));
                return 0.10f * swell * tone.Next();
            });
        }

        const float bassHz = Synth::NoteHz(chord[0] - 12);
        for (float beat : {0.0f, 2.0f, 3.5f}) {
            Add(s, barStart + beat * kBeat, 0.9f, [tone = Tone(bassHz, {1.0f, 0.5f, 0.2f})](float t) mutable {
                return 0.35f * Synth::Pluck(t, 0.005f, 0.3f) * tone.Next();
            });
        }

        for (int step = 0; step < 8; ++step) {
            const int k = arpeggio[step];
            const float hz =
                Synth::NoteHz((k == 3 ? chord[0] + 12 : chord[static_cast<std::size_t>(k)]) + 12);
            Add(s, barStart + 0.5f * kBeat * static_cast<float>(step), 0.6f,
                [tone = Tone(hz, {1.0f, 0.0f, 0.11f, 0.0f, 0.04f})](float t) mutable {
                    return 0.2f * Synth::Pluck(t, 0.004f, 0.16f) * tone.Next();
                });
        }

        for (int beat = 0; beat < 4; ++beat) {
            const float at = barStart + kBeat * static_cast<float>(beat);
            if (beat % 2 == 0) {
                Add(s, at, 0.4f, [](float t) {
                    const float phase = 45.0f * t + 65.0f * 0.05f * (1.0f - Synth::Decay(t, 0.05f));
                    return 0.4f * Synth::Pluck(t, 0.002f, 0.12f) * Synth::Sine(phase);
                });
            }
            // An off-beat hat: noise minus its own low part.
            Add(s, at + 0.5f * kBeat, 0.08f, [&s, lows = LowPass()](float t) mutable {
                const float n = s.Noise();
                return 0.09f * Synth::Decay(t, 0.015f) * (n - lows.Step(n, 4000.0f));
            });
        }
    }
    s.Normalise(0.6f);
    return std::move(s.samples());
}
