#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "content/BattleScene.h"
#include "content/GameScenes.h"
#include "content/ScreenLayout.h"
#include "platform/render/AdOverlayLayout.h"

namespace {

// The banner and the interface in a real window resized through the sizes players use: the
// banner stays half the window's width, and no element meets it, another element or the edge.
class AppLayoutTest : public AppFixture {
protected:
    void SetUp() override { Start(AppOptions{}); }

    // The banner as drawn now, in pixels; empty when none shows.
    Rect Banner() {
        const LocalAdNetwork::BannerView b = app.ads().CurrentBanner();
        if (!b.visible)
            return {};
        return AdOverlayLayout(app.window().drawableWidth(), app.window().drawableHeight()).Banner(b);
    }

    void ExpectClear(const std::vector<const char*>& names, const std::string& where) {
        const float w = static_cast<float>(app.window().drawableWidth());
        const float h = static_cast<float>(app.window().drawableHeight());
        const Rect banner = Banner();
        std::vector<Rect> rects;
        for (const char* name : names) {
            SceneObject* o = app.world().Find(name);
            ASSERT_NE(o, nullptr) << name;
            const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
            SCOPED_TRACE(where + " " + name);
            EXPECT_GE(r.x, -0.5f);
            EXPECT_GE(r.y, -0.5f);
            EXPECT_LE(r.max().x, w + 0.5f);
            EXPECT_LE(r.max().y, h + 0.5f);
            EXPECT_FALSE(ScreenLayout::Overlap(r, banner)) << "under the banner";
            for (std::size_t i = 0; i < rects.size(); ++i)
                EXPECT_FALSE(ScreenLayout::Overlap(r, rects[i])) << "meets " << names[i];
            rects.push_back(r);
        }
    }
};

const glm::ivec2 kSizes[] = {{1280, 720}, {1000, 1000}, {640, 360}, {844, 390}, {390, 844}, {2400, 1080}};

TEST_F(AppLayoutTest, BannerFollowsTheWindowAndTheMenuAndBattleKeepClearOfIt) {
    Frames(3);
    for (const bool battle : {false, true}) {
        if (battle) {
            app.world().RegisterScene(GameScenes::Battle,
                                      [](World& w) { BattleScene::Build(w, {.terrainSeed = 2}); });
            app.world().LoadSceneNow(GameScenes::Battle);
        }
        for (glm::ivec2 size : kSizes) {
            app.window().Resize(size.x, size.y);
            Frames(3);
            const int w = app.window().drawableWidth();
            const std::string where = std::to_string(w) + "x" + std::to_string(app.window().drawableHeight());
            const Rect banner = Banner();
            ASSERT_GT(banner.width, 0.0f) << where;
            EXPECT_NEAR(banner.width, w / 2, 1.0f) << where;
            EXPECT_FLOAT_EQ(banner.height, 100.0f) << where;
            if (battle)
                ExpectClear(
                    {"home", "health", "fps", "team_scores", "score", "count_lines", "joystick", "fire"},
                    where);
            else
                ExpectClear({"Title", "Start", "Multiplayer", "Choices", "Info", "User", "Coin", "Sound"},
                            where);
        }
    }
}

}  // namespace
