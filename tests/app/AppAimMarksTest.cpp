#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

#include "AppFixture.h"
#include "battle/Settings.h"
#include "platform/core/Random.h"
#include "platform/render/AdOverlayLayout.h"
#include "vehicles/Player.h"
#include "widgets/TrajectoryPreview.h"

namespace {

// The marks that show where a shot goes (the tank's crosshair, the cannon's dots and landing
// point) while the gun is raised from level to its limit, at phone and desktop sizes and at two
// render scales: none is ever drawn under the advert banner, and the aim that rises behind it is
// marked at its lower edge.
class AppAimMarksTest : public AppFixture {
protected:
    Rect Banner() {
        const LocalAdNetwork::BannerView b = app.ads().CurrentBanner();
        return b.visible
                   ? AdOverlayLayout(app.window().drawableWidth(), app.window().drawableHeight()).Banner(b)
                   : Rect{};
    }
};

TEST_F(AppAimMarksTest, RaisedAimIsMarkedBelowTheBannerNeverUnderIt) {
    Random::InitState(5);
    // The render scales are stored options: kept in a store of this test's own.
    const std::string store = ::testing::TempDir() + "aim_marks_store";
    std::filesystem::create_directories(store);
    setenv("XDG_DATA_HOME", store.c_str(), 1);
    Start(AppOptions{});
    // The player alone: no robot drives into the view or shoots the player's gun away.
    DataManager::instance->playerNum = 1;
    struct Case {
        const char* card;
        glm::ivec2 window;
        float renderScale;
    };
    const Case cases[] = {
        {"choose_tank", {844, 390}, 1.0f},   {"choose_tank", {844, 390}, 0.5f},
        {"choose_tank", {1280, 720}, 0.75f}, {"choose_cannon", {844, 390}, 1.0f},
        {"choose_cannon", {844, 390}, 0.5f}, {"choose_cannon", {1280, 720}, 0.75f},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.card) + " " + std::to_string(c.window.x) + "x" +
                                  std::to_string(c.window.y) + " at " + std::to_string(c.renderScale);
        SCOPED_TRACE(where);
        app.window().Resize(c.window.x, c.window.y);
        Settings::SetRenderScale(c.renderScale);
        EnterBattle(0, c.card);
        const double landed = app.world().clock().time + 1.5;
        for (int i = 0; i < 600 && (app.world().clock().time < landed || !app.ads().CurrentBanner().visible);
             ++i)
            Frames(1);
        const Rect banner = Banner();
        ASSERT_GT(banner.height, 0.0f) << "the banner shows over the battle";
        const bool cannon = c.card == std::string("choose_cannon");
        std::vector<RectTransform*> marks;
        if (cannon) {
            for (const Ref<RectTransform>& dot : app.world().FindObjectOfType<TrajectoryPreview>()->dots)
                marks.push_back(dot.Get());
        } else {
            marks.push_back(app.world().Find("crosshair_1")->GetComponent<RectTransform>());
        }
        // A slow upward drag on the right half lifts the gun to its limit.
        const glm::vec2 from{0.75f * c.window.x, 0.3f * c.window.y};
        Finger(SDL_FINGERDOWN, 2, from);
        int atEdge = 0;
        for (int step = 1; step <= 90; ++step) {
            Finger(SDL_FINGERMOTION, 2, from + glm::vec2(0.0f, 3.0f * step));
            Frames(1);
            for (RectTransform* mark : marks) {
                if (!mark->gameObject().activeInHierarchy())
                    continue;
                const Rect r = mark->ScreenRect();
                EXPECT_FALSE(r.Overlaps(banner))
                    << mark->gameObject().name << " under the banner at step " << step << ": top "
                    << r.max().y << ", banner from " << banner.y;
                atEdge +=
                    std::abs(r.max().y - banner.y) <= 1.5f && r.max().x > banner.x && r.x < banner.max().x
                        ? 1
                        : 0;
            }
        }
        Finger(SDL_FINGERUP, 2, from + glm::vec2(0.0f, 270.0f));
        Frames(1);
        EXPECT_GT(atEdge, 0) << "the raised aim rose behind the banner and was marked at its edge";
    }
}

}  // namespace
