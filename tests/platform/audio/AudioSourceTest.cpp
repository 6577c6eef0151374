/*
 * Plays generated sine clips through an audio source into a memory device and measures the
 * rendered sound. Play starts the voice, rendering moves it forward, and the level and frequency
 * heard are compared with the source's settings. The later tests cover copying a playing source
 * and closing the device beneath one.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/LoopbackProbe.h"
#include "platform/core/SceneObject.h"

using namespace audio_test;

namespace {

class AudioSourceTest : public LoopbackTest {
protected:
    AudioSource* MakeSource(ClipPtr clip) {
        auto* s = world.CreateObject("speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
};

TEST_F(AudioSourceTest, PlaysAtItsPitchAndVolume) {
    // Two seconds leave enough sound even at pitch 2, where the clip lasts only one second and
    // each listen uses about a quarter of a second.
    AudioSource* source = MakeSource(SineClip(441.0f, 2.0f));
    source->Play();
    const Heard reference = Listen();
    ASSERT_GT(reference.rms(), 0.05);

    struct Case {
        float pitch, volume;
    };
    for (const Case c : {Case{0.7f, 1.0f}, Case{1.5f, 0.5f}, Case{0.7f, 0.25f}, Case{2.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " volume " << c.volume);
        source->pitch = c.pitch;
        source->volume = c.volume;
        source->Play();
        const Heard heard = Listen();
        // Dividing by the reference cancels the clip's own amplitude and the device's gain,
        // leaving just the volume.
        EXPECT_NEAR(heard.rms() / reference.rms(), c.volume, 0.01);
        // At zero volume there are no zero crossings to measure a frequency from. Otherwise the
        // tolerance is half a percent: pitch 0.7 expects 308.7 Hz, give or take about 1.5.
        if (c.volume > 0.0f) {
            EXPECT_NEAR(heard.frequency, 441.0 * c.pitch, 441.0 * c.pitch * 0.005);
        }
    }
}

TEST_F(AudioSourceTest, PlayRestartsAndStopSilences) {
    AudioSource* source = MakeSource(SineClip(441.0f, 1.0f));
    source->Play();
    device->Render(kRate / 2);
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);

    // Without a restart the time would read about 0.6 after this tenth of a second.
    source->Play();
    device->Render(kRate / 10);
    EXPECT_NEAR(source->time(), 0.1f, 0.02f);
    EXPECT_TRUE(source->isPlaying());

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Listen().rms(), 0.0);
}

TEST_F(AudioSourceTest, OneShotEndsWhileALoopGoesOn) {
    AudioSource* source = MakeSource(SineClip(441.0f, 0.2f));
    source->Play();
    // Rendering 0.3 s runs past the end of the 0.2 s clip.
    device->Render(kRate * 3 / 10);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // One second is five times the clip's length, so only a looping voice can still be playing.
    device->Render(kRate);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(Listen().rms(), 0.05);
}

TEST_F(AudioSourceTest, CopyTakesTheSettingsButNotTheVoice) {
    AudioSource* original = MakeSource(SineClip(441.0f, 1.0f));
    original->pitch = 1.25f;
    original->Play();
    // Copied while the original is playing, to show that the pitch carries over and the playing
    // state does not.
    SceneObject* copyObject = world.Instantiate(original->gameObject());
    auto* copy = copyObject->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(copy->pitch, 1.25f);
    EXPECT_FALSE(copy->isPlaying());

    // The original's voice goes with it; the copy's own still plays.
    world.Destroy(&original->gameObject());
    world.Step(0.01f);
    copy->Play();
    EXPECT_NEAR(Listen().frequency, 441.0 * 1.25, 3.0);
    EXPECT_TRUE(copy->isPlaying());
}

TEST_F(AudioSourceTest, SurvivesTheDeviceClosingAndPlaysOnTheNextOne) {
    AudioSource* source = MakeSource(SineClip(441.0f, 1.0f));
    source->Play();
    device.reset();
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    // Stop and the world step both run with no device open, and the source must cope with that
    // before it plays on a new one.
    source->Stop();
    world.Step(0.01f);

    device = AudioDevice::OpenLoopback(kRate);
    ASSERT_NE(device, nullptr);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(Listen().frequency, 441.0, 2.0);
}

}  // namespace
