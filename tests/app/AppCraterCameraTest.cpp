#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "platform/camera/Camera.h"
#include "platform/core/Layers.h"
#include "platform/terrain/Terrain.h"
#include "platform/ui/RectTransform.h"
#include "terrain/TerrainChunk.h"
#include "vehicles/Bomb.h"
#include "vehicles/Explosion.h"
#include "vehicles/Player.h"

namespace {

// The player's cannon digging a pit where it stands, in a real window: five shots at a fifth of
// the power, then its death and a new cannon at the spawn. Whatever the pit does to the ground,
// the view must stay above it. Frames are saved to the test folder to be looked at.
class AppCraterCameraTest : public AppFixture {
protected:
    // Share of the view's lower middle (below the horizon, clear of the controls) that shows sky.
    float SkyBelowTheHorizon() {
        const Texture2D& frame = app.lastFrame();
        int sky = 0;
        int all = 0;
        for (int y = frame.height() * 15 / 100; y < frame.height() * 40 / 100; y += 2) {
            for (int x = frame.width() * 25 / 100; x < frame.width() * 52 / 100; x += 2) {
                const glm::vec4 c = frame.GetPixel(x, y);
                ++all;
                if (c.b > 0.55f && c.b > c.r + 0.12f && c.b > c.g)
                    ++sky;
            }
        }
        return static_cast<float>(sky) / static_cast<float>(all);
    }
    // Height of the main camera over the ground under it.
    static float EyeOverGround() {
        const Camera* camera = Camera::main();
        const Terrain* ground = Terrain::activeTerrain();
        const glm::vec3 eye = camera->transform().position();
        return eye.y - ground->SampleHeight(eye) - ground->GetPosition().y;
    }
    void PowerAtAFifth() {
        const Rect r = app.world().Find("power")->GetComponent<RectTransform>()->ScreenRect();
        TapAt({r.x + 0.2f * r.width, r.y + 0.5f * r.height});
    }

    // The joystick pushed `up` pixels (down when negative) for `seconds`, then a second to settle.
    void Drive(float up, double seconds) {
        const glm::vec2 stick = Centre("joystick");
        Finger(SDL_FINGERDOWN, 2, stick);
        Frame();
        Finger(SDL_FINGERMOTION, 2, stick + glm::vec2(0.0f, up));
        Seconds(seconds);
        Finger(SDL_FINGERUP, 2, stick + glm::vec2(0.0f, up));
        Seconds(1.0);
    }

    // A sideways drag of `pixels` on the aiming half, 8 pixels a frame, then half a second.
    void Turn(float pixels) {
        const glm::vec2 from{app.window().drawableWidth() * 0.7f, app.window().drawableHeight() * 0.6f};
        Finger(SDL_FINGERDOWN, 3, from);
        Frame();
        for (float dx = 8.0f; dx <= pixels; dx += 8.0f) {
            Finger(SDL_FINGERMOTION, 3, from + glm::vec2(dx, 0.0f));
            Frame();
        }
        Finger(SDL_FINGERUP, 3, from + glm::vec2(pixels, 0.0f));
        Seconds(0.5);
    }

    float lowestEye = 1e9f;
    float mostSky = 0.0f;
    int frames = 0;

    // One frame with the eye's height checked; every 4th frame's picture is read for sky, and
    // every 40th saved.
    void Frame() {
        app.capture = frames % 4 == 0;
        Frames(1);
        lowestEye = std::min(lowestEye, EyeOverGround());
        if (app.capture)
            mostSky = std::max(mostSky, SkyBelowTheHorizon());
        if (frames % 40 == 0)
            app.lastFrame().SavePNG(::testing::TempDir() + "crater_" + std::to_string(frames / 40) + ".png");
        ++frames;
    }
    void Seconds(double s) {
        const double end = app.world().clock().time + s;
        while (app.world().clock().time < end)
            Frame();
    }
};

TEST_F(AppCraterCameraTest, FiveShotsIntoTheSpawnThenARebirthKeepTheViewAboveTheGround) {
    AppOptions options;
    options.width = 960;
    options.height = 540;
    Start(options);
    EnterBattle(0, "choose_cannon");
    Seconds(1.5);  // down from the drop
    Player* me = app.world().FindObjectOfType<Player>();
    ASSERT_NE(me, nullptr);
    const glm::vec3 spawn = me->transform().position();
    // Back a shell's short flight from the spawn, so the five shells dig their pit at the spawn.
    Drive(-60.0f, 1.2);
    PowerAtAFifth();
    ASSERT_NEAR(me->GetPower(), 6.0f, 0.5f);

    // Fire held until five shells have left, the cannon reborn in between if its own blasts end it.
    int shots = 0;
    std::vector<const Bomb*> seen;
    Finger(SDL_FINGERDOWN, 4, Centre("fire"));
    for (int frame = 0; frame < 120 * 20 && shots < 5; ++frame) {
        Frame();
        for (const Bomb* b : app.world().FindObjectsOfType<Bomb>()) {
            if (b->source == "Player" && std::find(seen.begin(), seen.end(), b) == seen.end()) {
                seen.push_back(b);
                ++shots;
            }
        }
    }
    Finger(SDL_FINGERUP, 4, Centre("fire"));
    EXPECT_EQ(shots, 5);
    Seconds(1.0);  // the last shell lands
    // Down into the pit, where its walls stand higher than the camera, and turned across it: a
    // fixed camera behind would now stand inside the pit's side.
    Drive(60.0f, 1.2);
    Turn(300.0f);

    // An enemy's shells burst on it; five seconds later a new cannon enters.
    SceneObject* blast = me->bombPrefab->GetComponent<Bomb>()->explosionPrefab.Get();
    for (int i = 0; i < 2 && me->IsAlive(); ++i) {
        SceneObject* e = app.world().Instantiate(*blast, me->transform().position(), glm::quat(1, 0, 0, 0));
        e->GetComponent<Explosion>()->source = "bot_10";
        e->GetComponent<Explosion>()->team = Layers::Enemy;
        Seconds(0.1);
    }
    ASSERT_FALSE(me->IsAlive());
    for (int frame = 0; frame < 120 * 8 && !app.world().Find("choose_car"); ++frame)
        Frame();
    ASSERT_NE(app.world().Find("choose_car"), nullptr);
    Frames(2);
    Tap("choose_cannon");
    Seconds(4.0);  // the drop from the sky and a while at rest
    me = app.world().FindObjectOfType<Player>();
    ASSERT_NE(me, nullptr);

    EXPECT_GT(lowestEye, 0.5f) << "the camera went under the ground";
    EXPECT_LT(mostSky, 0.02f) << "sky below the horizon";
    // Where the pit at the spawn is deeper than a vehicle may enter, the new one stands beside it
    // on its team's line.
    const TerrainChunk& tile = *app.world().FindObjectOfType<TerrainChunk>();
    const float dug = tile.DugDepth(spawn);
    const glm::vec3 reborn = me->transform().position();
    EXPECT_NEAR(reborn.z, spawn.z, 1.0f);
    EXPECT_LE(tile.DugDepth(reborn), 2.0f);
    EXPECT_GT(dug, 2.0f) << "the shells should have dug the spawn";
    std::printf(
        "spawn x %.1f, dug %.1f deep, reborn at x %.1f; lowest eye %.2f over the ground, most sky %.3f\n",
        spawn.x, dug, reborn.x, lowestEye, mostSky);
}

}  // namespace
