/*
 * Checks command-line options both as parsed values and by their effect on a whole App that is
 * initialised and run for some frames. The window tests settle the video driver first, because SDL
 * reads that environment variable when its video starts. Each run builds an App of its own, which
 * is destroyed before the next run begins. The seed tests carry only copied results out of a run,
 * so that separate runs can be compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/App.h"
#include "app/AppOptions.h"
#include "battle/GameOver.h"
#include "content/GameScenes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/terrain/Terrain.h"

namespace {

TEST(AppOptionsTest, HelpAsksForTheUsageWhereverItStands) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--scene", "1", "--help"}}) {
        // A fresh object for each list: a help flag left over from an earlier one would hide a
        // failure in a later one.
        AppOptions options;
        std::string error;
        ASSERT_TRUE(AppOptions::Parse(args, options, &error)) << error;
        EXPECT_TRUE(options.help);
    }
    AppOptions plain;
    ASSERT_TRUE(AppOptions::Parse({"--scene", "2"}, plain, nullptr));
    EXPECT_FALSE(plain.help);
    EXPECT_NE(std::string(AppOptions::Usage()).find("--help"), std::string::npos);
}

// `--scene N` opens that scene straight after the menu has made the services.
TEST(AppOptionsTest, EverySceneOpensOnItsOwnInAWindow) {
    // The final 0 keeps a driver the caller has already set; offscreen is just the default where
    // there is no display.
    if (!std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetEcho(false);
    for (int scene : {GameScenes::Menu, GameScenes::Battle, GameScenes::Result}) {
        SCOPED_TRACE(scene);
        AppOptions options;
        options.width = 480;
        options.height = 270;
        options.scene = scene;
        App app;
        std::string error;
        ASSERT_TRUE(app.Init(options, &error)) << error;
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(app.RunFrame());
        EXPECT_EQ(app.world().activeScene(), scene);
        if (scene == GameScenes::Result) {
            EXPECT_NE(app.world().FindObjectOfType<GameOver>(), nullptr);
        }
    }
}

// `--seed N` repeats a battle: the same ground and the same random draws from one seed (figures
// compare the desktop and the browser on one battle), others from another seed.
TEST(AppOptionsTest, ASeedRepeatsTheBattlesGroundAndDraws) {
    if (!std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetEcho(false);
    struct Battle {
        std::vector<float> ground;
        float nextDraw = 0.0f;
    };
    auto play = [](int seed) {
        AppOptions options;
        std::string error;
        EXPECT_TRUE(AppOptions::Parse({"--size", "320x180", "--scene", "1", "--seed", std::to_string(seed)},
                                      options, &error))
            << error;
        App app;
        EXPECT_TRUE(app.Init(options, &error)) << error;
        for (int i = 0; i < 3; ++i)
            app.RunFrame();
        Battle out;
        // Without a terrain the ground stays empty. The check on first.ground below stops the test
        // then, as two empty vectors would compare equal.
        if (const Terrain* t = app.world().FindObjectOfType<Terrain>(); t && t->terrainData) {
            const int n = t->terrainData->heightmapResolution();
            out.ground.assign(t->terrainData->heightData(), t->terrainData->heightData() + n * n);
        }
        // Taken after Init and three frames, so it also shows a run that used up a different
        // number of draws on the way.
        out.nextDraw = Random::value();
        return out;
    };
    const Battle first = play(4), again = play(4), other = play(5);
    ASSERT_FALSE(first.ground.empty());
    EXPECT_EQ(first.ground, again.ground);
    EXPECT_EQ(first.nextDraw, again.nextDraw);
    EXPECT_NE(first.ground, other.ground);
    EXPECT_NE(first.nextDraw, other.nextDraw);
}

// With a seed and a fixed frame time a battle repeats frame for frame: the same picture after the
// same frames (before/after comparisons of the renderer rest on it).
TEST(AppOptionsTest, ASeedAndAFrameTimeRepeatTheBattlesPicture) {
    if (!std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetEcho(false);
    // Only the frame time differs between calls. Over 90 frames, 8 adds up to 720 and 20 to 1800
    // in the option's units, so the slower run shows a later moment of the battle.
    auto picture = [](const std::string& frameTime) {
        AppOptions options;
        std::string error;
        EXPECT_TRUE(AppOptions::Parse({"--size", "320x180", "--scene", "1", "--join", "1", "--seed", "4",
                                       "--frame-time", frameTime, "--no-focus-pause"},
                                      options, &error))
            << error;
        App app;
        EXPECT_TRUE(app.Init(options, &error)) << error;
        for (int i = 0; i < 90; ++i)
            app.RunFrame();
        // Switched on after the 90 frames, so the picture returned is that of the 91st.
        app.capture = true;
        app.RunFrame();
        return app.lastFrame();
    };
    const Texture2D first = picture("8"), again = picture("8"), slower = picture("20");
    // Two pictures without pixels would also be equal, so an empty one has to fail here first.
    ASSERT_GT(first.width(), 0);
    EXPECT_EQ(first.rgba(), again.rgba());
    EXPECT_NE(first.rgba(), slower.rgba());
}

}  // namespace
