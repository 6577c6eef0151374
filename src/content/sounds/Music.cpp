/*
 * Composes the battle loop by adding short voices into one buffer of exactly four bars. Each voice
 * is a function of the time since its own start, and whatever runs past the end is added at the
 * beginning, which is what hides the seam. The levels only balance the parts against each other,
 * as the finished mix is scaled at the end.
 */
#include "content/sounds/Music.h"

#include <array>
#include <functional>

#include "content/sounds/Synth.h"

namespace {

constexpr float kBeat = 0.5f;
constexpr float kBar = 4.0f * kBeat;
constexpr int kBars = 4;

// Adds `voice(t)` for t in [0, length) from `start`, wrapping round the loop's end.
void Add(Synth& s, float start, float length, const std::function<float(float)>& voice) {
    const std::size_t first = Synth::Index(start), count = Synth::Index(length);
    // Calls the voice once per sample in rising order, which the hat's filter needs because it
    // carries state from one sample to the next.
    for (std::size_t i = 0; i < count; ++i)
        s.AddWrapped(first + i, voice(Synth::Time(i)));
}

// The nth weight scales the nth harmonic, so a zero skips one: {1, 0, 0.11, 0, 0.04} sounds
// harmonics 1, 3 and 5.
float Tone(float hz, float t, std::initializer_list<float> harmonics) {
    float v = 0.0f;
    int n = 1;
    for (float h : harmonics)
        v += h * Synth::Sine(hz * t * static_cast<float>(n++));
    return v;
}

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
            Add(s, barStart, kBar + 0.4f, [hz](float t) {
                // The pad rises over 0.2 s, holds to the bar line, then dies away under the next
                // chord. In the last bar it starts at 6 s and lasts 2.4 s, so its final 0.4 s
                // lands at the start of the buffer.
                const float swell =
                    std::min(t / 0.2f, 1.0f) * (t < kBar ? 1.0f : Synth::Decay(t - kBar, 0.12f));
                return 0.10f * swell * Tone(hz, t, {1.0f, 0.2f});
            });
        }

        const float bassHz = Synth::NoteHz(chord[0] - 12);
        for (float beat : {0.0f, 2.0f, 3.5f}) {
            Add(s, barStart + beat * kBeat, 0.9f, [bassHz](float t) {
                return 0.35f * Synth::Pluck(t, 0.005f, 0.3f) * Tone(bassHz, t, {1.0f, 0.5f, 0.2f});
            });
        }

        for (int step = 0; step < 8; ++step) {
            const int k = arpeggio[step];
            // Over the C chord the eight steps play notes 72, 76, 79, 84, 79, 76, 72, 79.
            const float hz =
                Synth::NoteHz((k == 3 ? chord[0] + 12 : chord[static_cast<std::size_t>(k)]) + 12);
            Add(s, barStart + 0.5f * kBeat * static_cast<float>(step), 0.6f, [hz](float t) {
                return 0.2f * Synth::Pluck(t, 0.004f, 0.16f) * Tone(hz, t, {1.0f, 0.0f, 0.11f, 0.0f, 0.04f});
            });
        }

        for (int beat = 0; beat < 4; ++beat) {
            const float at = barStart + kBeat * static_cast<float>(beat);
            if (beat % 2 == 0) {
                Add(s, at, 0.4f, [](float t) {
                    // The phase is the integral of a frequency falling from 45 + 65 = 110 Hz
                    // towards 45 Hz. Multiplying the changing frequency by t instead would bend
                    // the sweep.
                    const float phase = 45.0f * t + 65.0f * 0.05f * (1.0f - Synth::Decay(t, 0.05f));
                    return 0.4f * Synth::Pluck(t, 0.002f, 0.12f) * Synth::Sine(phase);
                });
            }
            // An off-beat hat: noise minus its own low part.
            Add(s, at + 0.5f * kBeat, 0.08f, [&s, lows = LowPass()](float t) mutable {
                // The noise state lives in the synth, so successive hats continue one sequence,
                // while each has its own fresh filter.
                const float n = s.Noise();
                return 0.09f * Synth::Decay(t, 0.015f) * (n - lows.Step(n, 4000.0f));
            });
        }
    }
    s.Normalise(0.6f);
    // samples() returns a reference, so without the move the whole buffer would be copied.
    return std::move(s.samples());
}
