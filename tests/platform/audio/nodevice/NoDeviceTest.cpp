/*
 * Checks that audio sources keep their timing when OpenAL has no playback backend. The environment
 * variable is set while statics are initialised, ahead of the test bodies; the fixture then builds
 * a world with an audio system and one source on a one-second clip. The tests that play move time
 * only through Run, so playback position has to come from stepping the world.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/LoopbackProbe.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace {

// Set before OpenAL starts, so no playback backend exists, as on a machine without a sound card.
const bool kNoBackend = setenv("ALSOFT_DRIVERS", "no-such-backend", 1) == 0;

class NoDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kNoBackend);
        world.AddSystem(&system);
        source = world.CreateObject("speaker")->AddComponent<AudioSource>();
        source->clip = audio_test::SineClip(441.0f, 1.0f);
    }

    // Steps the world for `seconds` in 10 ms frames.
    void Run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame count, so a product a hair under
        // a whole number does not lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i)
            world.Step(0.01f);
    }

    World world;
    AudioSystem system;
    AudioSource* source = nullptr;
};

TEST_F(NoDeviceTest, OpeningTheDefaultFailsWithOneLogLine) {
    Log::Clear();
    EXPECT_EQ(AudioDevice::OpenDefault(), nullptr);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("no output device"), std::string::npos);
    EXPECT_EQ(AudioDevice::Current(), nullptr);
}

TEST_F(NoDeviceTest, SourcesKeepTimeSilently) {
    source->pitch = 2.0f;
    source->spatialBlend = 1.0f;
    source->Play();
    // 0.4 s at pitch 2 covers 0.8 s of the clip, so it is still playing.
    Run(0.4);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.8f, 0.02f);
    // The total is now 1.2 s of clip time, past the end, and without looping the source stops by
    // itself.
    Run(0.2);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // 1.3 s at pitch 2 is 2.6 s of clip time; after two full loops the position is 0.6.
    Run(1.3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.6f, 0.02f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(NoDeviceTest, NothingPlaysWithoutAClip) {
    source->clip = nullptr;
    source->Play();
    Run(0.05);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
