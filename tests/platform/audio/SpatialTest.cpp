/*
 * Places a listener and a source in the world and compares the left and right levels of the mix.
 * Each check sets positions, steps the world so that the audio system passes them on, and only
 * then listens. The tests cover direction, distance, and a voice that keeps following its object
 * while it plays.
 */
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/LoopbackProbe.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

using namespace audio_test;

namespace {

class SpatialTest : public LoopbackTest {
protected:
    // The base set-up comes first because it registers the audio system and opens the device that
    // the source will play on.
    void SetUp() override {
        LoopbackTest::SetUp();
        ears = world.CreateObject("camera");
        ears->AddComponent<AudioListener>();
        source = world.CreateObject("speaker")->AddComponent<AudioSource>();
        source->clip = SineClip(441.0f, 2.0f);
        // Fully positional; a blend of 0 would make the source ignore where it is, as the Centre
        // case below shows.
        source->spatialBlend = 1.0f;
    }

    glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

    SceneObject* ears = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(SpatialTest, SidesFollowTheListenersFacing) {
    enum Side { Left, Right, Centre };
    struct Case {
        float listenerYaw;
        glm::vec3 sourceAt;
        float blend;
        Side louder;
    };
    // Yaw 0 faces +z with +x on the right; yaw 90 faces +x with +z on the left.
    const Case cases[] = {
        {0.0f, {3, 0, 0}, 1.0f, Right}, {0.0f, {-3, 0, 0}, 1.0f, Left},   {180.0f, {3, 0, 0}, 1.0f, Left},
        {90.0f, {0, 0, 3}, 1.0f, Left}, {90.0f, {0, 0, -3}, 1.0f, Right}, {0.0f, {3, 0, 0}, 0.0f, Centre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.listenerYaw << " source (" << c.sourceAt.x << ", "
                                        << c.sourceAt.z << ") blend " << c.blend);
        ears->transform().SetRotation(Yaw(c.listenerYaw));
        source->transform().SetPosition(c.sourceAt);
        source->spatialBlend = c.blend;
        source->Play();
        // Without this step the mix would not yet reflect the new rotation and position.
        world.Step(0.01f);
        const Heard heard = Listen(0.1);
        ASSERT_GT(heard.rms(), 0.01);
        switch (c.louder) {
            case Right:
                // Asking for twice the level, not merely more, keeps a slight imbalance from
                // counting as a side.
                EXPECT_GT(heard.right, 2.0 * heard.left);
                break;
            case Left:
                EXPECT_GT(heard.left, 2.0 * heard.right);
                break;
            case Centre:
                // With blend 0 the source sits at the same place as in the first case, yet both
                // channels must match.
                EXPECT_NEAR(heard.left, heard.right, 1e-4);
                break;
        }
    }
}

TEST_F(SpatialTest, LoudnessFallsWithDistanceBeyondMinDistance) {
    // Straight ahead of the listener, so that only distance changes the level. At distance 1 the
    // source plays at full loudness, which makes this the reference for the ratios below.
    source->transform().SetPosition({0, 0, 1});
    source->Play();
    world.Step(0.01f);
    const double atOne = Listen().rms();
    ASSERT_GT(atOne, 0.05);

    struct Case {
        float distance, minDistance;
        double ratio;
    };
    // Beyond the minimum distance the level is minDistance / distance: 1/2 gives 0.5 and 1/4 gives
    // 0.25. At distance 4 with a minimum of 4 there is no loss, so the ratio is 1.
    for (const Case c : {Case{2, 1, 0.5}, Case{4, 1, 0.25}, Case{4, 4, 1.0}}) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " min " << c.minDistance);
        source->minDistance = c.minDistance;
        source->transform().SetPosition({0, 0, c.distance});
        source->Play();
        world.Step(0.01f);
        EXPECT_NEAR(Listen().rms() / atOne, c.ratio, 0.02);
    }
}

TEST_F(SpatialTest, APlayingSourceFollowsItsObjectAndTheListener) {
    source->transform().SetPosition({3, 0, 0});
    source->Play();
    world.Step(0.01f);
    Heard heard = Listen(0.1);
    EXPECT_GT(heard.right, 2.0 * heard.left);

    // Play is not called again from here on, so each change of side must come from the voice
    // already playing.
    source->transform().SetPosition({-3, 0, 0});
    world.Step(0.01f);
    heard = Listen(0.1);
    EXPECT_GT(heard.left, 2.0 * heard.right);

    // The listener walks past the source: it is now on the listener's right again.
    ears->transform().SetPosition({-6, 0, 0});
    // With the listener at x = -6 and the source at x = -3, the source lies 3 units towards +x,
    // which is the right at yaw 0.
    world.Step(0.01f);
    heard = Listen(0.1);
    EXPECT_GT(heard.right, 2.0 * heard.left);

    // A followed source whose object goes is let go of.
    world.Destroy(&source->gameObject());
    world.Step(0.01f);
    world.Step(0.01f);
    // The system must drop its entry as well as fall silent; an entry left behind would refer to
    // an object that no longer exists.
    EXPECT_EQ(system.followedCount(), 0u);
    EXPECT_EQ(Listen(0.05).rms(), 0.0);
}

}  // namespace
