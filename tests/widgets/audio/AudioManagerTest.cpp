/*
 * Plays named sounds through the audio registry and measures what comes out of a loopback device.
 * SetUp loads a scene whose builder creates the registry from the entries; the tests then call
 * Play, Stop, ChangeSounds or SetVolume and judge the pitch and loudness heard, or look at the
 * AudioSource children directly. Loudness is checked as a ratio to an earlier reading, so the
 * other sound is stopped first wherever both would mix. The order of calls matters throughout,
 * because the sound switch takes effect when a sound starts and not while it plays.
 */
#include "widgets/AudioManager.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/LoopbackProbe.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Slider.h"

using namespace audio_test;

namespace {

Sound Entry(const std::string& name, ClipPtr clip, float volume, float pitch, bool isLoop = false,
            bool is3D = false) {
    Sound s;
    s.name = name;
    s.clip = std::move(clip);
    s.volume = volume;
    s.pitch = pitch;
    s.isLoop = isLoop;
    s.is3D = is3D;
    return s;
}

class AudioManagerTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        const ClipPtr tone = SineClip(441.0f, 1.0f);
        // "tone", "plain" and "far" share one clip, so differences between them come from their
        // settings alone. "twice" appears two times on purpose. The list must be filled before
        // scene 0 loads, as its builder reads it.
        entries = {
            Entry("tone", tone, 0.5f, 0.7f),
            Entry("plain", tone, 1.0f, 1.0f),
            Entry("twice", SineClip(300.0f, 1.0f), 1.0f, 1.0f),
            Entry("twice", SineClip(500.0f, 1.0f), 1.0f, 1.0f),
            Entry("music", SineClip(600.0f, 0.25f), 1.0f, 1.0f, true),
            Entry("far", tone, 1.0f, 1.0f, false, true),
        };
        world.RegisterScene(0, [this](World& w) { MakeRegistry(w); });
        // An empty scene, there to be loaded between two visits to scene 0.
        world.RegisterScene(1, [](World&) {});
        world.LoadSceneNow(0);
        registry = AudioManager::instance.Get();
        ASSERT_NE(registry, nullptr);
    }

    // The registry sits away from the origin, as it may in the menu scene.
    void MakeRegistry(World& w) {
        SceneObject* o = w.CreateObject("AudioManager");
        o->transform().SetPosition({5, 0, 2});
        o->AddComponent<AudioManager>(entries);
    }

    // Sources are found by the name of their child object, so a name listed twice gives two
    // results and an unknown one gives an empty list.
    std::vector<AudioSource*> SourcesOf(const std::string& name) const {
        std::vector<AudioSource*> found;
        const Transform& root = registry->transform();
        for (int i = 0; i < root.childCount(); ++i) {
            SceneObject& child = root.GetChild(i)->gameObject();
            if (child.name == "Sound_" + name)
                found.push_back(child.GetComponent<AudioSource>());
        }
        return found;
    }

    std::vector<Sound> entries;
    AudioManager* registry = nullptr;
};

TEST_F(AudioManagerTest, EachEntryGetsItsOwnSourceAtTheOriginThatSurvivesSceneLoads) {
    ASSERT_EQ(registry->transform().childCount(), static_cast<int>(entries.size()));
    for (const Sound& e : entries) {
        for (AudioSource* s : SourcesOf(e.name)) {
            ASSERT_NE(s, nullptr);
            // The registry stands at (5, 0, 2), so a source left at its parent's position would
            // fail here.
            EXPECT_EQ(s->transform().position(), glm::vec3(0.0f)) << e.name;
        }
    }
    EXPECT_EQ(SourcesOf("twice").size(), 2u);
    EXPECT_EQ(SourcesOf("tone")[0]->clip, entries[0].clip);

    world.LoadSceneNow(1);
    world.LoadSceneNow(0);  // the menu again: its new registry destroys itself
    world.Step(0.01f);
    EXPECT_EQ(AudioManager::instance.Get(), registry);
    EXPECT_EQ(world.FindObjectsOfType<AudioManager>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<AudioSource>().size(), entries.size());
    registry->Play("plain");
    EXPECT_TRUE(SourcesOf("plain")[0]->isPlaying());
}

TEST_F(AudioManagerTest, PlaysAtTheEntrysPitchAndVolume) {
    registry->Play("plain");
    const Heard plain = Listen();
    registry->Stop("plain");
    registry->Play("tone");
    const Heard tone = Listen();
    // Pitch scales the frequency: 441 * 0.7 = 308.7 Hz. Both entries use the same sine, so the
    // loudness ratio is just the entry's volume, 0.5.
    EXPECT_NEAR(tone.frequency, 441.0 * 0.7, 1.5);
    EXPECT_NEAR(tone.rms() / plain.rms(), 0.5, 0.01);
}

TEST_F(AudioManagerTest, PlayAndStopReachEveryEntryOfTheNameOnly) {
    registry->Play("twice");
    for (AudioSource* s : SourcesOf("twice"))
        EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(SourcesOf("tone")[0]->isPlaying());

    // Names must match in case too, and unknown ones are ignored: the loop below finds only the
    // two "twice" sources playing.
    registry->Play("Twice");
    registry->Play("nothing");
    registry->Stop("nothing");
    for (AudioSource* s : world.FindObjectsOfType<AudioSource>()) {
        EXPECT_EQ(s->isPlaying(), s->gameObject().name == "Sound_twice");
    }

    registry->Stop("twice");
    for (AudioSource* s : SourcesOf("twice"))
        EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioManagerTest, PlayingAgainRestartsTheOneSource) {
    registry->Play("tone");
    device->Render(kRate * 3 / 10);
    registry->Play("tone");
    device->Render(kRate / 20);
    // Clip time runs at the pitch, so 0.05 s after the restart it stands at 0.035. Had the sound
    // carried on from the first start, it would be at 0.35 * 0.7 = 0.245.
    EXPECT_NEAR(SourcesOf("tone")[0]->time(), 0.05f * 0.7f, 0.01f);
}

TEST_F(AudioManagerTest, AThreeDEntryIsHeardFromTheOriginNotFromTheListener) {
    // The listener stands at x = 10 facing +z: the origin is on its left.
    SceneObject* camera = world.CreateObject("camera");
    camera->transform().SetPosition({10, 0, 0});
    camera->AddComponent<AudioListener>();
    world.Step(0.01f);

    registry->Play("far");
    world.Step(0.01f);
    const Heard far = Listen();
    EXPECT_GT(far.left, 0.01);
    // A flat sound would be equal in both ears, as "plain" is below; here the right ear gets less
    // than a fifth of the left.
    EXPECT_LT(far.right, 0.2 * far.left);
    registry->Stop("far");

    registry->Play("plain");
    const Heard plain = Listen();
    EXPECT_NEAR(plain.left, plain.right, 1e-4);
    // Ten units away, a 3D sound is much fainter than a 2D one.
    EXPECT_LT(far.rms(), 0.25 * plain.rms());
}

TEST_F(AudioManagerTest, MutingLeavesAPlayingLoopUntilItsNextStart) {
    registry->Play("music");
    const double before = Listen().rms();
    ASSERT_GT(before, 0.05);

    registry->ChangeSounds();
    EXPECT_FALSE(registry->GetHaveSound());
    EXPECT_NEAR(Listen(0.5).rms(), before, 0.01 * before);

    // Starting while muted still runs the source, only silently, so isPlaying cannot tell whether
    // anything is heard.
    registry->Play("music");
    EXPECT_TRUE(SourcesOf("music")[0]->isPlaying());
    EXPECT_EQ(Listen().rms(), 0.0);

    registry->ChangeSounds();
    EXPECT_TRUE(registry->GetHaveSound());
    // Switching sound back on does not revive the loop that was started muted; it takes another
    // Play.
    EXPECT_EQ(Listen().rms(), 0.0);
    registry->Play("music");
    EXPECT_NEAR(Listen().rms(), before, 0.01 * before);
}

TEST_F(AudioManagerTest, TheSliderRestoresSoundWhileTheSwitchStaysOff) {
    registry->Play("plain");
    const double full = Listen().rms();

    auto* slider = world.CreateObject("volume")->AddComponent<Slider>();
    slider->SetValue(0.4f);
    registry->slider = slider;
    registry->ChangeSounds();
    // Called after the switch is turned off, so the slider's 0.4 replaces the muted volume while
    // the switch itself still reads off.
    registry->SetVolume();
    registry->Play("plain");
    EXPECT_NEAR(Listen().rms() / full, 0.4, 0.01);
    registry->Stop("plain");
    registry->Play("tone");
    // "tone" has an entry volume of 0.5 but is heard at 0.4 and not 0.2: the slider's value
    // replaces the entry's volume instead of scaling it.
    EXPECT_NEAR(Listen().rms() / full, 0.4, 0.01);
    EXPECT_FALSE(registry->GetHaveSound());
}

TEST_F(AudioManagerTest, ThePlayersMusicAndEffectsVolumesReachTheSamples) {
    registry->Play("music");
    const double music = Listen().rms();
    registry->Stop("music");
    registry->Play("plain");
    const double effect = Listen().rms();
    ASSERT_GT(music, 0.05);

    // Effects at a quarter: the effect playing now drops at once, the music is left alone.
    registry->SetVolume(1.0f, 0.25f);
    EXPECT_NEAR(Listen().rms() / effect, 0.25, 0.01);
    registry->Stop("plain");
    registry->Play("tone");  // an entry of volume 0.5
    // Here the two do multiply: 0.25 * 0.5 = 0.125 of the full effect.
    EXPECT_NEAR(Listen().rms() / effect, 0.25 * 0.5, 0.01);
    registry->Stop("tone");
    registry->Play("music");
    EXPECT_NEAR(Listen().rms() / music, 1.0, 0.01);

    // Music at 0.6, while it plays; silence stays silence.
    registry->SetVolume(0.6f, 0.25f);
    EXPECT_NEAR(Listen().rms() / music, 0.6, 0.01);
    registry->SetVolume(0.0f, 0.25f);
    // The loop was never stopped, so exact silence comes from the volume of 0 alone.
    EXPECT_EQ(Listen().rms(), 0.0);
    // The sound switch still mutes on top of the volumes, and both back to 1 sound as before.
    registry->SetVolume(1.0f, 1.0f);
    registry->Stop("music");
    registry->Play("plain");
    EXPECT_NEAR(Listen().rms() / effect, 1.0, 0.01);
    registry->ChangeSounds();
    // Started again because the switch leaves a sound that is already playing as it was.
    registry->Play("plain");
    EXPECT_EQ(Listen().rms(), 0.0);
}

}  // namespace
