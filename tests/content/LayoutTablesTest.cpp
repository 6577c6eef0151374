#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BattleHudLayout.h"
#include "content/MenuLayout.h"
#include "content/ResultLayout.h"
#include "content/ScreenLayout.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

// Landscape phones and desktops, a square window, a phone's browser, and portrait.
const glm::ivec2 kScreens[] = {{640, 360},   {844, 390},  {1000, 1000}, {1280, 720}, {1920, 1080},
                               {2400, 1080}, {1600, 720}, {390, 844},   {360, 640},  {1080, 2400}};

// A screen of that size in pixels with the advert banner where the ad network puts it: half the
// width, 100 pixels tall, centred at the top. The table sees both in canvas units.
struct Screen {
    glm::vec2 canvas;
    Rect banner;
};

Screen Measure(glm::ivec2 pixels) {
    World world;
    InputSystem input;
    world.AddSystem(&input);
    input.SetScreenSize(pixels.x, pixels.y);
    Canvas* canvas = RectTransform::Create(world, "canvas")->gameObject().AddComponent<Canvas>();
    const float s = canvas->scaleFactor();
    const float w = static_cast<float>(pixels.x / 2);
    const Rect banner{(pixels.x - w) * 0.5f / s, (pixels.y - 100) / s, w / s, 100.0f / s};
    Screen out{canvas->size(), banner};
    world.RemoveSystem(&input);
    return out;
}

bool Within(const std::string& inner, const std::string& outer) {
    return inner.rfind(outer + ".", 0) == 0;
}

// Every slot on the screen and clear of the banner; no two slots share area, except a slot and
// the parts inside it ("X" and "X.y") and the pairs `allowed` says may (panels over the screen).
void ExpectSound(const LayoutTable& table, const Screen& screen, glm::ivec2 pixels,
                 bool (*allowed)(const std::string&, const std::string&)) {
    const ScreenLayout layout(screen.canvas, screen.banner);
    for (const LayoutSlot& s : table) {
        SCOPED_TRACE(std::to_string(pixels.x) + "x" + std::to_string(pixels.y) + " " + s.name);
        EXPECT_GT(s.rect.width, 0.0f);
        EXPECT_GT(s.rect.height, 0.0f);
        EXPECT_TRUE(layout.OnScreen(s.rect))
            << s.rect.x << "," << s.rect.y << " " << s.rect.width << "x" << s.rect.height;
        if (s.name != "aim") {
            EXPECT_FALSE(ScreenLayout::Overlap(s.rect, screen.banner));
        }
        for (const LayoutSlot& t : table) {
            if (&s >= &t || Within(s.name, t.name) || Within(t.name, s.name) || allowed(s.name, t.name))
                continue;
            EXPECT_FALSE(ScreenLayout::Overlap(s.rect, t.rect)) << "meets " << t.name;
        }
    }
}

bool IsChoice(const std::string& name) {
    return name.rfind("choose_", 0) == 0;
}
bool IsOverlay(const std::string& name) {
    return name == "pause_panel" || name.rfind("SettingsPanel", 0) == 0 || name == "home_confirm" ||
           name == "death_notice";
}

TEST(LayoutTables, BattleHudElementsNeverMeetEachOtherTheBannerOrTheScreenEdge) {
    for (glm::ivec2 pixels : kScreens) {
        const Screen screen = Measure(pixels);
        const LayoutTable table = BattleHudLayout::Build(screen.canvas, screen.banner);
        // The choice panel covers the whole screen while it shows: its cards only meet each other.
        // The pop-up panels and the death notice show over the rest as well.
        ExpectSound(table, screen, pixels, [](const std::string& a, const std::string& b) {
            return IsChoice(a) != IsChoice(b) || IsOverlay(a) || IsOverlay(b);
        });
    }
}

TEST(LayoutTables, TheCrosshairsStripHoldsNoScoreAndNoKillFeed) {
    for (glm::ivec2 pixels : kScreens) {
        const Screen screen = Measure(pixels);
        const LayoutTable table = BattleHudLayout::Build(screen.canvas, screen.banner);
        const Rect aim = ScreenLayout::Find(table, "aim");
        SCOPED_TRACE(std::to_string(pixels.x) + "x" + std::to_string(pixels.y));
        // Wide enough to aim in, reaching up to the top of the screen.
        EXPECT_GE(aim.width, 300.0f);
        EXPECT_FLOAT_EQ(aim.max().y, screen.canvas.y);
        EXPECT_NEAR(aim.center().x, screen.canvas.x * 0.5f, 1.0f);
        for (const char* name : {"team_scores", "score", "count_lines", "home", "health", "fps"})
            EXPECT_FALSE(ScreenLayout::Overlap(aim, ScreenLayout::Find(table, name))) << name;
    }
}

bool IsPanel(const std::string& name) {
    return name.find("Panel") != std::string::npos;
}
bool IsMapTile(const std::string& name) {
    return name.rfind("Map", 0) == 0 && !IsPanel(name);
}

TEST(LayoutTables, MenuAndResultElementsNeverMeetEachOtherTheBannerOrTheScreenEdge) {
    for (glm::ivec2 pixels : kScreens) {
        const Screen screen = Measure(pixels);
        const LayoutTable menu = MenuLayout::Build(screen.canvas, screen.banner);
        // Panels open one at a time over the menu; the map tiles lie on their panel.
        ExpectSound(menu, screen, pixels, [](const std::string& a, const std::string& b) {
            const bool overA = IsPanel(a) || IsMapTile(a), overB = IsPanel(b) || IsMapTile(b);
            return (overA || overB) && !(IsMapTile(a) && IsMapTile(b));
        });
        const Rect map = ScreenLayout::Find(menu, "MapPanel");
        for (const LayoutSlot& s : menu) {
            if (IsMapTile(s.name)) {
                EXPECT_GE(s.rect.x, map.x) << s.name;
                EXPECT_GE(s.rect.y, map.y) << s.name;
                EXPECT_LE(s.rect.max().x, map.max().x) << s.name;
                EXPECT_LE(s.rect.max().y, map.max().y) << s.name;
            }
            // The thumbnails keep their pictures' 16:9.
            if (s.name.find(".picture") != std::string::npos) {
                EXPECT_NEAR(s.rect.width / s.rect.height, 16.0f / 9.0f, 0.01f) << s.name;
            }
        }
        // The result card holds its texts and buttons.
        ExpectSound(ResultLayout::Build(screen.canvas, screen.banner), screen, pixels,
                    [](const std::string& a, const std::string& b) { return a == "Card" || b == "Card"; });
    }
}

TEST(LayoutTables, WithoutABannerTheTopCornersStartAtTheTop) {
    const LayoutTable table = BattleHudLayout::Build({1920, 1080}, Rect{});
    EXPECT_FLOAT_EQ(ScreenLayout::Find(table, "home").max().y, 1080.0f - ScreenLayout::kMargin);
    EXPECT_FLOAT_EQ(ScreenLayout::Find(table, "count_lines").max().y, 1080.0f - ScreenLayout::kMargin);
}

}  // namespace
