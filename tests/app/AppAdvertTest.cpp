/*
 * Starts the whole application, has an interstitial shown over it, and checks who gets a tap: the
 * overlay while it is up, the game once it is gone. SetUp leaves the overlay drawn in the last
 * frame. The tests then push SDL finger events, which take effect in the next RunFrame, and drain
 * the ad network after closing the overlay before they look further.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "app/App.h"
#include "app/LeakSuppressions.h"
#include "platform/render/AdOverlayLayout.h"

TB_WINDOWED_SANITIZER_OPTIONS

namespace {

// The game in a window at its menu, with the local ad network showing an interstitial.
class AppAdvertTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Done before Init, and with overwrite 0, so a video driver already chosen in the
        // environment stays.
        if (!std::getenv("DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        AppOptions options;
        options.width = 640;
        options.height = 360;
        std::string error;
        ASSERT_TRUE(app.Init(options, &error)) << error;
        app.capture = true;
        app.ads().Interstitial().AddAutoLoadPlacements({"testplacement"});
        // Waits at most 200 times 10 ms, two seconds, and runs no frame meanwhile.
        for (int i = 0; i < 200 && !app.ads().Interstitial().IsReady("testplacement"); ++i)
            SDL_Delay(10);
        ASSERT_TRUE(app.ads().Interstitial().IsReady("testplacement"));
        app.ads().Interstitial().Show("testplacement");
        app.ads().Drain();
        app.RunFrame();
    }

    // A finger pressed and lifted at a screen pixel (origin bottom-left), as SDL reports it.
    void Tap(glm::vec2 p) {
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 7;
            e.tfinger.x = p.x / static_cast<float>(app.window().drawableWidth());
            // SDL gives finger positions from 0 to 1 with y counted from the top: at height 360, a
            // y of 40 becomes 1 - 40/360, about 0.89.
            e.tfinger.y = 1.0f - p.y / static_cast<float>(app.window().drawableHeight());
            SDL_PushEvent(&e);
        }
    }

    AdOverlayLayout Layout() { return {app.window().drawableWidth(), app.window().drawableHeight()}; }

    App app;
};

TEST_F(AppAdvertTest, TapOnTheCloseControlClosesTheOverlayAndNeverReachesTheGame) {
    ASSERT_EQ(app.ads().CurrentOverlay().kind, LocalAdNetwork::OverlayKind::Interstitial);
    app.lastFrame().SavePNG(::testing::TempDir() + "app_interstitial.png");
    const glm::vec2 close = Layout().close().center();
    EXPECT_GT(app.lastFrame().GetPixel(static_cast<int>(close.x), static_cast<int>(close.y)).r, 0.8f);

    Tap(close);
    app.RunFrame();
    app.ads().Drain();
    EXPECT_EQ(app.ads().CurrentOverlay().kind, LocalAdNetwork::OverlayKind::None);
    app.RunFrame();
    EXPECT_TRUE(app.input().touches().empty());
    app.lastFrame().SavePNG(::testing::TempDir() + "app_after_close.png");
    // The menu shows again where the card was.
    const glm::vec2 card = Layout().card().center();
    EXPECT_GT(app.lastFrame().GetPixel(static_cast<int>(card.x), static_cast<int>(card.y)).a, 0.9f);
}

TEST_F(AppAdvertTest, TapElsewhereOpensTheAdvertAndOnlyLaterTouchesReachTheGame) {
    Tap({40, 40});
    app.RunFrame();
    EXPECT_TRUE(app.input().touches().empty());
    EXPECT_EQ(app.ads().CurrentOverlay().kind, LocalAdNetwork::OverlayKind::Interstitial);

    app.ads().CloseOverlay();
    app.ads().Drain();
    Tap({40, 40});
    app.RunFrame();
    // Press and lift were both queued before this one frame, which must still report the touch as
    // just begun.
    ASSERT_EQ(app.input().touches().size(), 1u);
    EXPECT_EQ(app.input().touches()[0].phase, TouchPhase::Began);
}

}  // namespace
