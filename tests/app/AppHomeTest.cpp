#include <gtest/gtest.h>

#include <SDL.h>

#include "AppFixture.h"
#include "ads/AdSettings.h"
#include "content/GameScenes.h"

namespace {

// Going home from the result screen: the menu comes up behind the interstitial, which holds the
// game still, and must already show the stored choices in that frame.
class AppHomeTest : public AppFixture {};

TEST_F(AppHomeTest, TheMenuBehindTheAdvertShowsTheStoredChoices) {
    AppOptions options;
    options.scene = GameScenes::Result;
    Start(options);
    const std::string placement = AdSettings::FromBuild().interstitialPlacement;
    for (int i = 0; i < 300 && !app.ads().Interstitial().IsReady(placement); ++i) {
        Frames(1);
        SDL_Delay(10);
    }
    ASSERT_TRUE(app.ads().Interstitial().IsReady(placement));
    Tap("Home");
    for (int i = 0; i < 10 && app.world().activeScene() != GameScenes::Menu; ++i)
        Frames(1);
    Frames(2);
    ASSERT_EQ(app.world().activeScene(), GameScenes::Menu);
    ASSERT_EQ(app.ads().CurrentOverlay().kind, LocalAdNetwork::OverlayKind::Interstitial);
    // A fresh start: sound on, twenty vehicles.
    const struct {
        const char* name;
        bool shown;
    } expected[] = {{"SoundOn", true},
                    {"SoundOff", false},
                    {"CountMark6", false},
                    {"CountMark10", false},
                    {"CountMark20", true}};
    for (const auto& e : expected) {
        SceneObject* o = app.world().Find(e.name);
        EXPECT_EQ(o != nullptr, e.shown) << e.name;
    }
}

}  // namespace
