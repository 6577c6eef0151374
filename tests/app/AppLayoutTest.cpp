/*
 * Starts the app in a window, resizes it through fixed sizes and compares the screen rectangles of
 * banner, controls, feed rows and panels in drawable pixels. One helper supplies the banner's
 * rectangle, and another checks a list of named objects against it, the window's edges and one
 * another. Rectangles are read after a few frames have run, because a resize or a newly shown
 * object has to be laid out first. The menu passes come before the battle is loaded, since loading
 * it replaces the menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "battle/Game.h"
#include "content/BattleHudLayout.h"
#include "content/BattleScene.h"
#include "content/GameScenes.h"
#include "content/ResponsiveLayout.h"
#include "content/ScreenLayout.h"
#include "platform/render/AdOverlayLayout.h"
#include "platform/ui/Canvas.h"

namespace {

// The banner and the interface in a real window resized through the sizes players use: the
// banner stays half the window's width, and no element meets it, another element or the edge.
class AppLayoutTest : public AppFixture {
protected:
    void SetUp() override { Start(AppOptions{}); }

    // The banner as drawn now, in pixels; empty when none shows.
    Rect Banner() {
        // The rectangle comes from the same view and layout that place the banner in the window,
        // at the drawable size of the moment, so it has to be fetched again after a resize.
        const LocalAdNetwork::BannerView b = app.ads().CurrentBanner();
        if (!b.visible)
            return {};
        return AdOverlayLayout(app.window().drawableWidth(), app.window().drawableHeight()).Banner(b);
    }

    // Compares each object with those named before it, so a pair is tested once: for three names
    // that is 2-1, 3-1 and 3-2. A missing object ends this helper alone, and the calling test goes
    // on with its next size.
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
            // Half a pixel of slack on each side absorbs rounding when the layout is scaled to the
            // window.
            EXPECT_GE(r.x, -0.5f);
            EXPECT_GE(r.y, -0.5f);
            EXPECT_LE(r.max().x, w + 0.5f);
            EXPECT_LE(r.max().y, h + 0.5f);
            EXPECT_FALSE(ScreenLayout::Overlap(r, banner)) << "under the banner";
            // A rectangle is stored for each name in turn, so rects[i] belongs to names[i] and the
            // message can name the other object.
            for (std::size_t i = 0; i < rects.size(); ++i)
                EXPECT_FALSE(ScreenLayout::Overlap(r, rects[i])) << "meets " << names[i];
            rects.push_back(r);
        }
    }
};

// Landscape, square and portrait shapes, from 640 by 360 up to 2400 by 1080. The checks use the
// drawable size read back after each resize, not these numbers.
const glm::ivec2 kSizes[] = {{1280, 720}, {1000, 1000}, {640, 360}, {844, 390}, {390, 844}, {2400, 1080}};

TEST_F(AppLayoutTest, BannerFollowsTheWindowAndTheMenuAndBattleKeepClearOfIt) {
    Frames(3);
    for (const bool battle : {false, true}) {
        if (battle) {
            // Registering the battle with a fixed terrain seed gives the same ground in each run.
            // It must happen before the load, which uses the registered builder.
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
            // A hidden banner yields a rectangle of zero width. Stopping here keeps the overlap
            // checks from passing merely because there was no banner to meet.
            ASSERT_GT(banner.width, 0.0f) << where;
            // The division is between integers, so an odd width loses half a pixel: 845 gives 422
            // where the exact half is 422.5. The tolerance of one pixel covers that.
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

TEST_F(AppLayoutTest, KillFeedRowsStayOnScreenBesideTheBannerAndOutOfTheAimStrip) {
    app.world().RegisterScene(GameScenes::Battle,
                              [](World& w) { BattleScene::Build(w, {.terrainSeed = 2}); });
    app.world().LoadSceneNow(GameScenes::Battle);
    Frames(3);
    // The battle is loaded once and its window resized, so rows left from one size would still be
    // there at the next. That is why the loop ends by clearing them.
    for (glm::ivec2 size : {glm::ivec2(844, 390), glm::ivec2(1280, 720), glm::ivec2(390, 844)}) {
        app.window().Resize(size.x, size.y);
        Frames(3);
        // Fills the feed with as many reports as it has rows. The names differ from row to row:
        // the first pairs bot_1 with bot_10, the second bot_2 with bot_11.
        for (int i = 0; i < BattleHudLayout::kFeedRows; ++i)
            Game::instance->ScoreCount("bot_" + std::to_string(i + 1), "bot_1" + std::to_string(i), 1, 0, 1);
        Frames(2);
        const std::string where = std::to_string(size.x) + "x" + std::to_string(size.y);
        // Capture is on just for the frame that is saved, as a picture for looking at; the checks
        // below work on rectangles.
        app.capture = true;
        Frames(1);
        app.lastFrame().SavePNG(::testing::TempDir() + "kill_feed_" + where + ".png");
        app.capture = false;
        SceneObject* feed = app.world().Find("count_lines");
        ASSERT_NE(feed, nullptr);
        // The feed's first two children are not rows, so a full feed has at least two more
        // children than kFeedRows. The cleanup keeps those two and removes index 2 repeatedly, as
        // later children move down into it.
        ASSERT_GE(feed->ChildCount(), 2u + BattleHudLayout::kFeedRows);
        const Rect banner = Banner();
        const float w = static_cast<float>(app.window().drawableWidth());
        const float h = static_cast<float>(app.window().drawableHeight());
        // The crosshairs' strip, from the battle's own table, in pixels.
        SceneObject* canvas = app.world().Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        // The layout table is in canvas units while ScreenRect is in pixels. With a scale of 0.5,
        // a right edge at 400 units lies at pixel 200.
        const float scale = canvas->GetComponent<Canvas>()->scaleFactor();
        const float aimRight =
            ScreenLayout::Find(canvas->GetComponent<ResponsiveLayout>()->Current(), "aim").max().x * scale;
        // Starts after the two fixed children; child 2 is reported as row 1.
        for (std::size_t i = 2; i < feed->ChildCount(); ++i) {
            const Rect r = feed->ChildObject(i).GetComponent<RectTransform>()->ScreenRect();
            SCOPED_TRACE(where + " row " + std::to_string(i - 1));
            EXPECT_GE(r.x, 0.0f);
            EXPECT_LE(r.max().x, w);
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.max().y, h);
            EXPECT_FALSE(ScreenLayout::Overlap(r, banner));
            // A row has to begin at or beyond the strip's right edge, with one pixel allowed for
            // rounding.
            EXPECT_GE(r.x, aimRight - 1.0f) << "in the aim strip";
        }
        // Cleared at once rather than after their 4 s, for the next size.
        while (feed->ChildCount() > 2)
            app.world().DestroyImmediate(&feed->ChildObject(2));
    }
}

// Every pop-up panel and the death notice open below the banner, on the screen, with all their
// rows, buttons and texts inside them (those hidden for now as well).
TEST_F(AppLayoutTest, PanelsOpenBelowTheBannerWithTheirContentInside) {
    struct Panel {
        const char* shade;  // shown to open it
        const char* body;   // path below the shade, or empty when the shade is the body
    };
    const std::vector<Panel> menu{{"InfoPanel", "Body"},
                                  {"UserPanel", "Body"},
                                  {"MapPanel", "Body"},
                                  {"WaitPanel", "Body"},
                                  {"SettingsPanel", "Body"}};
    const std::vector<Panel> battle{
        {"PausePanel", "Body"}, {"SettingsPanel", "Body"}, {"home_confirm", "box"}, {"death_notice", ""}};
    Frames(3);
    for (const bool inBattle : {false, true}) {
        if (inBattle) {
            app.world().RegisterScene(GameScenes::Battle,
                                      [](World& w) { BattleScene::Build(w, {.terrainSeed = 2}); });
            app.world().LoadSceneNow(GameScenes::Battle);
        }
        for (glm::ivec2 size :
             {glm::ivec2(844, 390), glm::ivec2(640, 360), glm::ivec2(1280, 720), glm::ivec2(390, 844)}) {
            app.window().Resize(size.x, size.y);
            Frames(3);
            const Rect banner = Banner();
            const float w = static_cast<float>(app.window().drawableWidth());
            const float h = static_cast<float>(app.window().drawableHeight());
            for (const Panel& p : inBattle ? battle : menu) {
                // Both scenes have a SettingsPanel, so the search starts from the canvas of the
                // scene under test and then goes down to the shade.
                SceneObject* canvas = app.world().Find(inBattle ? "Canvas" : "MenuCanvas");
                ASSERT_NE(canvas, nullptr);
                Transform* found = canvas->transform().Find(p.shade);
                ASSERT_NE(found, nullptr) << p.shade;
                SceneObject* shade = &found->gameObject();
                // Tests the path's first character, so an empty path takes the shade itself
                // without a search.
                Transform* body = *p.body ? shade->transform().Find(p.body) : &shade->transform();
                ASSERT_NE(body, nullptr) << p.shade;
                shade->SetActive(true);
                // The panel needs frames after being shown before its rectangle, and those of its
                // contents, can be read.
                Frames(2);
                const std::string where = std::to_string(size.x) + "x" + std::to_string(size.y) + " " +
                                          (inBattle ? "battle " : "menu ") + p.shade;
                const Rect r = body->gameObject().GetComponent<RectTransform>()->ScreenRect();
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.max().x <= w + 0.5f && r.max().y <= h + 0.5f)
                    << where << " off the screen";
                EXPECT_FALSE(ScreenLayout::Overlap(r, banner)) << where << " under the banner";
                // This list is both result and queue: children are appended while it is walked,
                // which reaches all depths. A body holding A and B, with C inside A, is visited as
                // body, A, B, C. The index loop matters, because appending may move the vector's
                // storage and would invalidate an iterator.
                std::vector<Transform*> inside{body};
                for (std::size_t i = 0; i < inside.size(); ++i) {
                    for (Transform* child : inside[i]->children()) {
                        // Queued before the RectTransform test, so that an object without one
                        // still has its own children checked.
                        inside.push_back(child);
                        const auto* c = child->gameObject().GetComponent<RectTransform>();
                        if (!c)
                            continue;
                        // Compared with the panel's body rather than the direct parent, so a child
                        // may reach beyond its parent as long as it stays in the panel.
                        const Rect cr = c->ScreenRect();
                        EXPECT_TRUE(cr.x >= r.x - 0.5f && cr.y >= r.y - 0.5f &&
                                    cr.max().x <= r.max().x + 0.5f && cr.max().y <= r.max().y + 0.5f)
                            << where << ": " << child->gameObject().name << " sticks out of the panel";
                    }
                }
                // Hidden again before the next panel opens, so that panels are measured one at a
                // time.
                shade->SetActive(false);
                Frames(1);
            }
        }
    }
}

}  // namespace
