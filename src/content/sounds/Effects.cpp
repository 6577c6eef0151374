/*
 * Synthesises each effect from sines and noise shaped by envelopes. A recipe opens a Synth of
 * fixed length, writes its layers sample by sample, then hands it to Finish, which levels the
 * buffer and moves it out. Filters, running phases and the Synth's noise carry state between
 * samples, so loops must run forwards, and changing the number or order of Noise calls alters the
 * sound.
 */
#include "content/sounds/Effects.h"

#include <cmath>
#include <initializer_list>

#include "content/sounds/Synth.h"

namespace {

// Inharmonic partials ringing down together: metal struck.
struct Partial {
    float hz, gain, tau;
};

// Takes no length: the partials sound until the buffer ends, each fading at its own `tau`, and are
// added to what is already there.
void Ring(Synth& s, float start, std::initializer_list<Partial> partials) {
    for (std::size_t i = Synth::Index(start); i < s.size(); ++i) {
        const float t = Synth::Time(i) - start;
        float v = 0.0f;
        for (const Partial& p : partials)
            v += p.gain * Synth::Sine(p.hz * t) * Synth::Pluck(t, 0.001f, p.tau);
        s.samples()[i] += v;
    }
}

// A pitched note with a few harmonics, starting at `start`.
void Note(Synth& s, float start, float hz, float length, float tau, std::initializer_list<float> harmonics,
          float vibratoHz = 0.0f) {
    // The clamp keeps a note that would run past the buffer inside it.
    const std::size_t end = std::min(s.size(), Synth::Index(start + length));
    float phase = 0.0f;
    for (std::size_t i = Synth::Index(start); i < end; ++i) {
        const float t = Synth::Time(i) - start;
        // Falls linearly to zero over the last 30 ms, so stopping at `end` makes no click; a 0.05
        // s note starts to fall at 0.02 s.
        const float release = std::min(1.0f, (start + length - Synth::Time(i)) / 0.03f);
        // The phase is summed in cycles because vibrato bends the frequency by up to 1.2 % either
        // way; with `vibratoHz` 0 the pitch stays steady.
        phase += hz * (1.0f + 0.012f * Synth::Sine(vibratoHz * t)) / Synth::kRate;
        float v = 0.0f;
        int n = 1;
        for (float h : harmonics)
            v += h * Synth::Sine(phase * static_cast<float>(n++));
        s.samples()[i] += v * Synth::Pluck(t, 0.005f, tau) * release;
    }
}

// Fades come first, since after scaling they could lower the peak just set. The Synth gives up its
// buffer here and must not be used afterwards.
std::vector<float> Finish(Synth& s, float peak) {
    s.Fade(0.001f, 0.01f);
    s.Normalise(peak);
    return std::move(s.samples());
}

}  // namespace

namespace Effects {

std::vector<float> Click1() {
    Synth s(0.06f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Synth::Time(i);
        s.samples()[i] =
            (Synth::Sine(1800.0f * t) + 0.4f * Synth::Sine(3600.0f * t)) * Synth::Decay(t, 0.008f) +
            0.3f * s.Noise() * Synth::Decay(t, 0.002f);
    }
    return Finish(s, 0.6f);
}

std::vector<float> Click2() {
    Synth s(0.14f);
    // The weight of 0 skips the second harmonic, leaving 900 Hz and 2700 Hz.
    Note(s, 0.0f, 900.0f, 0.05f, 0.03f, {1.0f, 0.0f, 0.25f});
    Note(s, 0.05f, 1350.0f, 0.09f, 0.04f, {1.0f, 0.0f, 0.25f});
    return Finish(s, 0.6f);
}

std::vector<float> Switch() {
    Synth s(0.09f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Synth::Time(i);
        // Glides from 2400 Hz to 1200 Hz in 60 ms and then holds; at 30 ms it is at 1800 Hz.
        phase += (2400.0f - 1200.0f * std::min(t / 0.06f, 1.0f)) / Synth::kRate;
        s.samples()[i] = 0.8f * Synth::Sine(phase) * Synth::Pluck(t, 0.002f, 0.025f) +
                         0.5f * s.Noise() * Synth::Decay(t, 0.0015f);
    }
    return Finish(s, 0.55f);
}

std::vector<float> Win() {
    Synth s(1.3f);
    const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int k = 0; k < 4; ++k) {
        const float start = 0.12f * static_cast<float>(k);
        // The last note starts at 0.36 s and takes the remaining 0.94 s; the others outlast the
        // 0.12 s step, so they overlap into a chord.
        const float length = k == 3 ? 1.3f - start : 0.5f;
        Note(s, start, Synth::NoteHz(notes[k]), length, k == 3 ? 0.35f : 0.18f, {1.0f, 0.3f, 0.12f, 0.05f});
    }
    return Finish(s, 0.8f);
}

std::vector<float> Lose() {
    Synth s(1.8f);
    const int notes[] = {67, 66, 65, 64};  // G4 F#4 F4 E4
    for (int k = 0; k < 4; ++k) {
        const float start = 0.3f * static_cast<float>(k);
        // Each note ends as the next begins, so these neighbouring semitones do not clash.
        const float length = k == 3 ? 1.8f - start : 0.3f;
        Note(s, start, Synth::NoteHz(notes[k]), length, k == 3 ? 0.5f : 0.4f,
             {1.0f, 0.5f, 0.3f, 0.15f, 0.08f}, k == 3 ? 5.0f : 0.0f);
    }
    return Finish(s, 0.8f);
}

namespace {

// A gun's report: a thump that sweeps down to `hz`, a burst of noise whose low-pass sweeps down
// to `bodyHz`, and a sharp crack at its front.
struct Report {
    // Callers fill this struct by position, so reordering its fields would change the sounds
    // without an error.
    float seconds;
    // The pitch starts at `hz + sweepHz`: 95 Hz falling towards 35 for the cannon, 180 towards 70
    // for the tank.
    float hz, sweepHz, sweepTau;
    float attack, thumpTau;
    float bodyHz, bodySweepHz, bodySweepTau, bodyTau;
    float crackTau;
    // Only the ratios of the gains count, as Finish scales the mix to `peak`.
    float thumpGain, bodyGain, crackGain;
    float peak;
};

std::vector<float> Gunshot(const Report& r) {
    Synth s(r.seconds);
    LowPass rumble;
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Synth::Time(i);
        phase += (r.hz + r.sweepHz * Synth::Decay(t, r.sweepTau)) / Synth::kRate;
        const float thump = Synth::Sine(phase) * Synth::Pluck(t, r.attack, r.thumpTau);
        const float body =
            rumble.Step(s.Noise(), r.bodyHz + r.bodySweepHz * Synth::Decay(t, r.bodySweepTau)) *
            Synth::Decay(t, r.bodyTau);
        const float crack = s.Noise() * Synth::Decay(t, r.crackTau);
        s.samples()[i] = r.thumpGain * thump + r.bodyGain * body + r.crackGain * crack;
    }
    return Finish(s, r.peak);
}

}  // namespace

std::vector<float> CannonOpenfire() {
    return Gunshot({1.0f, 35.0f, 60.0f, 0.08f, 0.003f, 0.25f, 150.0f, 1800.0f, 0.05f, 0.2f, 0.004f, 1.0f,
                    3.0f, 0.35f, 0.9f});
}

// Higher and shorter than the cannon's boom: a punchy bang with a hard crack.
std::vector<float> TankOpenfire() {
    return Gunshot({0.6f, 70.0f, 110.0f, 0.03f, 0.002f, 0.09f, 400.0f, 3000.0f, 0.02f, 0.08f, 0.003f, 0.9f,
                    2.0f, 0.6f, 0.85f});
}

std::vector<float> ManOpenfire() {
    Synth s(0.3f);
    LowPass tail;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Synth::Time(i);
        // A rifle's snap: a bright crack and a short, thin echo.
        const float crack = s.Noise() * Synth::Decay(t, 0.004f);
        // Kept in a variable because the filter and the subtraction need the same sample; taking
        // away the low part leaves the thin sound above roughly 1500 Hz.
        const float n = s.Noise();
        const float echo = (n - tail.Step(n, 1500.0f)) * Synth::Pluck(t, 0.01f, 0.05f);
        s.samples()[i] = crack + 0.5f * echo;
    }
    return Finish(s, 0.7f);
}

std::vector<float> CannonHit() {
    Synth s(1.6f);
    LowPass rumble, crackle;
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Synth::Time(i);
        phase += (40.0f + 30.0f * Synth::Decay(t, 0.15f)) / Synth::kRate;
        const float thump = Synth::Sine(phase) * Synth::Pluck(t, 0.005f, 0.4f);
        const float body =
            rumble.Step(s.Noise(), 110.0f + 900.0f * Synth::Decay(t, 0.12f)) * Synth::Pluck(t, 0.01f, 0.45f);
        // Sparse pops of debris over the first half second.
        const float pop = s.Noise();
        // If the noise is spread evenly, about 1 sample in 200 passes, or some 130 pops in the
        // 26460 samples of 0.6 s.
        const float grain = std::abs(pop) > 0.995f && t < 0.6f ? pop : 0.0f;
        // The filter also runs on the zeros, so each one-sample grain tails off as a short pop.
        const float debris = crackle.Step(grain * 6.0f, 2500.0f) * Synth::Decay(t, 0.3f);
        s.samples()[i] = 0.9f * thump + 3.5f * body + debris;
    }
    return Finish(s, 0.9f);
}

std::vector<float> BulletHit() {
    Synth s(0.35f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s.samples()[i] = 0.8f * s.Noise() * Synth::Decay(Synth::Time(i), 0.006f);
    }
    // Must follow the loop above, which assigns every sample and would wipe out the ring.
    Ring(s, 0.002f, {{2100.0f, 0.5f, 0.06f}, {3350.0f, 0.35f, 0.045f}, {5200.0f, 0.25f, 0.03f}});
    return Finish(s, 0.75f);
}

std::vector<float> Hit() {
    Synth s(0.7f);
    LowPass thud;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Synth::Time(i);
        s.samples()[i] = 2.0f * thud.Step(s.Noise(), 600.0f) * Synth::Decay(t, 0.03f);
    }
    Ring(s, 0.0f,
         {{520.0f, 0.6f, 0.25f}, {1370.0f, 0.4f, 0.18f}, {2250.0f, 0.25f, 0.12f}, {3100.0f, 0.15f, 0.08f}});
    return Finish(s, 0.85f);
}

}  // namespace Effects
