#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "AppFixture.h"
#include "battle/DataManager.h"
#include "content/BattleScene.h"
#include "content/GameScenes.h"
#include "platform/core/Random.h"

namespace {

// Relative luminance of a display colour (sRGB), as contrast ratios count it.
float Luminance(glm::vec4 c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

float Ratio(glm::vec4 a, glm::vec4 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The share of an element's pixels (those the interface changed) that stand out from the
// scene behind them by a contrast ratio of at least 3:1, the least for graphics and large text.
// A white mark with a dark rim reaches it with its rim on snow and with its fill on dark ground.
float LegibleShare(const Texture2D& withHud, const Texture2D& scene, const Rect& r) {
    int drawn = 0, legible = 0;
    for (int y = std::max(0, static_cast<int>(r.y));
         y < std::min(scene.height(), static_cast<int>(r.max().y)); ++y) {
        for (int x = std::max(0, static_cast<int>(r.x));
             x < std::min(scene.width(), static_cast<int>(r.max().x)); ++x) {
            const glm::vec4 a = withHud.GetPixel(x, y), b = scene.GetPixel(x, y);
            if (glm::length(glm::vec3(a - b)) < 0.06f)
                continue;
            ++drawn;
            legible += Ratio(a, b) >= 3.0f ? 1 : 0;
        }
    }
    return drawn > 0 ? static_cast<float>(legible) / static_cast<float>(drawn) : 0.0f;
}

// The HUD over each map's ground and sky, frozen in time: one frame with the interface, one
// without, and the crosshair and the score measured against what lies behind them.
class AppHudContrastTest : public AppFixture {};

TEST_F(AppHudContrastTest, CrosshairAndScoreStandOutOnGrassDesertAndSnow) {
    Random::InitState(7);
    Start(AppOptions{});
    for (int map = 0; map < 3; ++map) {
        DataManager::instance->mapNum = map;
        app.world().clock().timeScale = 1.0f;
        app.world().RegisterScene(GameScenes::Battle,
                                  [](World& w) { BattleScene::Build(w, {.terrainSeed = 3}); });
        app.world().LoadSceneNow(GameScenes::Battle);
        Frames(3);
        Tap("choose_tank");
        Frames(90);
        app.world().clock().timeScale = 0.0f;
        app.capture = true;
        Frames(2);
        const Texture2D withHud = app.lastFrame();
        SceneObject* hud = app.world().Find("Canvas");
        ASSERT_NE(hud, nullptr);
        const Rect crosshair = app.world().Find("crosshair_1")->GetComponent<RectTransform>()->ScreenRect();
        const Rect score = app.world().Find("score")->GetComponent<RectTransform>()->ScreenRect();
        hud->SetActive(false);
        Frames(2);
        const Texture2D scene = app.lastFrame();
        hud->SetActive(true);
        app.capture = false;
        withHud.SavePNG(::testing::TempDir() + "hud_map" + std::to_string(map) + ".png");
        const float aim = LegibleShare(withHud, scene, crosshair);
        const float text = LegibleShare(withHud, scene, score);
        std::printf("map %d: crosshair %.2f, score text %.2f of drawn pixels at 3:1 or more\n", map, aim,
                    text);
        EXPECT_GE(aim, 0.35f) << "map " << map;
        EXPECT_GE(text, 0.35f) << "map " << map;
    }
}

}  // namespace
