#include "content/sounds/GameSounds.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// A clip as the registry plays it: at its entry's pitch.
struct Played {
    const std::vector<float>* samples;
    double rate;  // heard samples per second

    double seconds() const { return samples->size() / rate; }
    // Rising zero crossings per second over [from, to) seconds: the dominant pitch of a tone,
    // the brightness of a noise.
    double CrossingHz(double from, double to) const {
        const std::size_t a = static_cast<std::size_t>(from * rate);
        const std::size_t b = std::min(samples->size(), static_cast<std::size_t>(to * rate));
        int crossings = 0;
        for (std::size_t i = a + 1; i < b; ++i)
            crossings += (*samples)[i - 1] < 0.0f && (*samples)[i] >= 0.0f;
        return crossings / ((b - a) / rate);
    }
    // The share of the loudness below about 300 Hz over [from, to): high for a boom, low for a crack.
    double LowShare(double from, double to) const {
        const double a = 1.0 - std::exp(-2.0 * 3.14159265 * 300.0 / rate);
        double y1 = 0.0, y2 = 0.0, low = 0.0, all = 0.0;
        const std::size_t end = std::min(samples->size(), static_cast<std::size_t>(to * rate));
        for (std::size_t i = 0; i < end; ++i) {
            y1 += a * ((*samples)[i] - y1);
            y2 += a * (y1 - y2);
            if (i >= static_cast<std::size_t>(from * rate)) {
                low += y2 * y2;
                all += (*samples)[i] * (*samples)[i];
            }
        }
        return std::sqrt(low / all);
    }
    double Rms(double from, double to) const {
        const std::size_t a = static_cast<std::size_t>(from * rate);
        const std::size_t b = std::min(samples->size(), static_cast<std::size_t>(to * rate));
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i)
            sum += (*samples)[i] * (*samples)[i];
        return std::sqrt(sum / static_cast<double>(b - a));
    }
};

Played Play(const std::string& name) {
    for (const Sound& entry : GameSounds::Entries()) {
        if (entry.name == name)
            return {&entry.clip->samples(), entry.clip->sampleRate() * entry.pitch};
    }
    ADD_FAILURE() << "no entry " << name;
    return {nullptr, 0.0};
}

TEST(GameSoundsTest, EveryGameSoundIsThereAndOnlyThose) {
    const std::vector<std::string> expected = {"click1",    "click2",         "switch",       "win",
                                               "lose",      "cannonOpenfire", "tankOpenfire", "manOpenfire",
                                               "cannonHit", "bulletHit",      "hit",          "bgm1"};
    EXPECT_EQ(GameSounds::Names(), expected);
    for (const std::string& name : expected)
        EXPECT_NE(GameSounds::Clip(name), nullptr) << name;
    EXPECT_EQ(GameSounds::Clip("Click1"), nullptr);
    EXPECT_EQ(GameSounds::Clip(""), nullptr);

    const std::vector<Sound> entries = GameSounds::Entries();
    ASSERT_EQ(entries.size(), expected.size());
    for (const Sound& e : entries)
        EXPECT_EQ(e.clip, GameSounds::Clip(e.name)) << e.name;
}

TEST(GameSoundsTest, LevelsAreNeitherClippedNorSilent) {
    for (const std::string& name : GameSounds::Names()) {
        SCOPED_TRACE(name);
        const Played p = Play(name);
        const auto& s = *p.samples;
        const float peak = std::abs(*std::max_element(
            s.begin(), s.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_LE(peak, 0.95f);
        EXPECT_GE(peak, 0.3f);
        EXPECT_GT(p.Rms(0.0, p.seconds()), 0.03);
        if (name != "bgm1") {
            // One-shots start and stop without a click.
            EXPECT_LT(std::abs(s.front()), 0.01f);
            EXPECT_LT(std::abs(s.back()), 0.01f);
        }
    }
}

TEST(GameSoundsTest, EachSoundFitsItsMoment) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
        double minLow, maxLow;  // share of the loudness below 300 Hz
    };
    // Clicks and cracks are bright, booms deep, the clang sits between; jingles are tunes, not booms.
    const Case cases[] = {
        {"click1", 0.03, 0.1, 0.0, 0.15},     {"click2", 0.08, 0.2, 0.0, 0.15},
        {"switch", 0.05, 0.15, 0.0, 0.15},    {"bulletHit", 0.15, 0.5, 0.0, 0.15},
        {"hit", 0.3, 1.0, 0.1, 0.5},          {"cannonOpenfire", 0.6, 1.5, 0.7, 1.0},
        {"cannonHit", 1.0, 2.0, 0.7, 1.0},    {"win", 0.8, 2.0, 0.05, 0.5},
        {"tankOpenfire", 0.3, 0.8, 0.3, 0.8}, {"manOpenfire", 0.1, 0.4, 0.0, 0.15},
        {"lose", 1.0, 2.5, 0.05, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played p = Play(c.name);
        EXPECT_GE(p.seconds(), c.minSeconds);
        EXPECT_LE(p.seconds(), c.maxSeconds);
        const double low = p.LowShare(0.0, p.seconds());
        EXPECT_GE(low, c.minLow);
        EXPECT_LE(low, c.maxLow);
    }
}

TEST(GameSoundsTest, WinRisesAndLoseFalls) {
    const Played win = Play("win"), lose = Play("lose");
    // C5 up to C6; G4 down to E4.
    EXPECT_NEAR(win.CrossingHz(0.4, 0.9) / win.CrossingHz(0.0, 0.11), 2.0, 0.1);
    EXPECT_NEAR(lose.CrossingHz(1.0, 1.5) / lose.CrossingHz(0.0, 0.28), 330.0 / 392.0, 0.05);
}

TEST(GameSoundsTest, MusicLoopsSeamlesslyForAtLeastEightSeconds) {
    const Played music = Play("bgm1");
    const auto& s = *music.samples;
    EXPECT_GE(music.seconds(), 8.0);

    // The step from the last sample back to the first is no larger than the music's own steps.
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::abs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    EXPECT_LE(std::abs(s.front() - s.back()), steps[steps.size() * 99 / 100]);

    // No gap at either end of the loop.
    const double overall = music.Rms(0.0, music.seconds());
    EXPECT_GT(music.Rms(0.0, 0.5), 0.5 * overall);
    EXPECT_GT(music.Rms(music.seconds() - 0.5, music.seconds()), 0.5 * overall);
}

TEST(GameSoundsTest, NoTwoSoundsAreAlike) {
    const auto& names = GameSounds::Names();
    for (std::size_t a = 0; a < names.size(); ++a) {
        for (std::size_t b = a + 1; b < names.size(); ++b) {
            EXPECT_NE(GameSounds::Clip(names[a])->samples(), GameSounds::Clip(names[b])->samples())
                << names[a] << " and " << names[b];
        }
    }
}

}  // namespace
