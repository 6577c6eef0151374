#include <gtest/gtest.h>

#include <cstdlib>

#include "app/App.h"
#include "app/AppOptions.h"
#include "battle/GameOver.h"
#include "content/GameScenes.h"
#include "platform/core/Log.h"

namespace {

TEST(AppOptionsTest, HelpAsksForTheUsageWhereverItStands) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--scene", "1", "--help"}}) {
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

}  // namespace
