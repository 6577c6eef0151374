#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "battle/DataManager.h"
#include "battle/PlayerManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "vehicles/Player.h"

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

// How an element stands out from the scene behind it. Its drawn pixels (those the interface
// changed) fall into the ones lighter than what lies behind them (a white fill) and the darker
// ones (a dark rim); each layer's typical contrast ratio is its median, and the element counts
// the better layer that makes up at least a sixth of it. 3:1 is the least for graphics and large
// text: a white mark with a dark rim reaches it with its rim on snow and with its fill on dark
// ground; without the rim it cannot on snow.
// `inside` picks the pixels of `r` that belong to the element (all of them when empty).
float Legibility(const Texture2D& withHud, const Texture2D& scene, const Rect& r,
                 const std::function<bool(glm::vec2)>& inside = {}) {
    std::vector<float> lighter, darker;
    for (int y = std::max(0, static_cast<int>(r.y));
         y < std::min(scene.height(), static_cast<int>(r.max().y)); ++y) {
        for (int x = std::max(0, static_cast<int>(r.x));
             x < std::min(scene.width(), static_cast<int>(r.max().x)); ++x) {
            if (inside && !inside({x + 0.5f, y + 0.5f}))
                continue;
            const glm::vec4 a = withHud.GetPixel(x, y), b = scene.GetPixel(x, y);
            if (glm::length(glm::vec3(a - b)) < 0.06f)
                continue;
            (Luminance(a) >= Luminance(b) ? lighter : darker).push_back(Ratio(a, b));
        }
    }
    const std::size_t drawn = lighter.size() + darker.size();
    float best = 1.0f;
    for (std::vector<float>* layer : {&lighter, &darker}) {
        if (layer->empty() || layer->size() * 6 < drawn)
            continue;
        std::nth_element(layer->begin(), layer->begin() + layer->size() / 2, layer->end());
        best = std::max(best, (*layer)[layer->size() / 2]);
    }
    return best;
}

// The HUD over each map's ground and sky, frozen in time: one frame with the interface, one
// without, and the crosshair, the score and the joystick measured against what lies behind them.
class AppHudContrastTest : public AppFixture {};

TEST_F(AppHudContrastTest, CrosshairScoreAndJoystickStandOutOnGrassDesertAndSnow) {
    Random::InitState(7);
    Start(AppOptions{});
    // The player alone, so no robot stands where the crosshair is measured.
    DataManager::instance->playerNum = 1;
    for (int map = 0; map < 3; ++map) {
        app.world().clock().timeScale = 1.0f;
        EnterBattle(map, "choose_tank");
        Frames(90);
        app.world().clock().timeScale = 0.0f;
        // The crosshair at rest over the map's ground, left of the vehicle, below the horizon and
        // clear of the joystick. Where the gun points depends on how far the battle got in 90
        // frames of the machine's frame times: over the sky, or over a robot, which tints it.
        for (Player* player : app.world().FindObjectsOfType<Player>())
            player->enabled = false;
        RectTransform* mark = app.world().Find("crosshair_1")->GetComponent<RectTransform>();
        const Rect view =
            mark->transform().parent()->parent()->gameObject().GetComponent<RectTransform>()->rect();
        mark->anchoredPosition = {-0.3f * view.width, 0.0f};
        mark->gameObject().GetComponentInChildren<Image>()->color = glm::vec4(1.0f);
        app.capture = true;
        Frames(2);
        const Texture2D withHud = app.lastFrame();
        SceneObject* hud = app.world().Find("Canvas");
        ASSERT_NE(hud, nullptr);
        const Rect crosshair = app.world().Find("crosshair_1")->GetComponent<RectTransform>()->ScreenRect();
        const Rect score = app.world().Find("score")->GetComponent<RectTransform>()->ScreenRect();
        const Transform& stick = app.world().Find("joystick")->transform();
        const Rect pad = stick.gameObject().GetComponent<RectTransform>()->ScreenRect();
        const Rect knob = stick.GetChild(0)->gameObject().GetComponent<RectTransform>()->ScreenRect();
        hud->SetActive(false);
        Frames(2);
        const Texture2D scene = app.lastFrame();
        hud->SetActive(true);
        app.capture = false;
        withHud.SavePNG(::testing::TempDir() + "hud_map" + std::to_string(map) + ".png");
        // The joystick's ring is the outer band of its pad; its knob is white like snow, so its
        // rim, the outer band of the disc the sprite draws 0.46 of its square wide, shows it there.
        const auto band = [](const Rect& r, float from, float to) {
            return [r, from, to](glm::vec2 p) {
                const float d = glm::length(p - r.center()) / r.width;
                return d > from && d < to;
            };
        };
        const float aim = Legibility(withHud, scene, crosshair);
        const float text = Legibility(withHud, scene, score);
        const float ring = Legibility(withHud, scene, pad, band(pad, 0.4f, 0.5f));
        const float handle = Legibility(withHud, scene, knob, band(knob, 0.38f, 0.45f));
        std::printf(
            "map %d: contrast against the scene behind: crosshair %.1f:1, score text %.1f:1, joystick ring "
            "%.1f:1, knob %.1f:1\n",
            map, aim, text, ring, handle);
        EXPECT_GE(aim, 3.0f) << "map " << map;
        EXPECT_GE(text, 3.0f) << "map " << map;
        EXPECT_GE(ring, 3.0f) << "map " << map;
        EXPECT_GE(handle, 3.0f) << "map " << map;
    }
}

// The cannon's power slider on snow: its white handle is seen by its outline, above and below
// the track, where only snow lies behind it.
TEST_F(AppHudContrastTest, PowerSliderHandleStandsOutOnSnow) {
    Random::InitState(7);
    Start(AppOptions{});
    EnterBattle(2, "choose_cannon");
    Frames(30);
    app.world().clock().timeScale = 0.0f;
    app.capture = true;
    Frames(2);
    const Texture2D withHud = app.lastFrame();
    withHud.SavePNG(::testing::TempDir() + "hud_power_snow.png");
    Slider* power = PlayerManager::instance->power_slider.Get();
    ASSERT_TRUE(power && power->gameObject().activeInHierarchy());
    const Rect handle = power->handleRect->ScreenRect();
    const Rect track = power->GetComponent<RectTransform>()->ScreenRect();
    app.world().Find("Canvas")->SetActive(false);
    Frames(2);
    const Texture2D scene = app.lastFrame();
    // The track's sprite fills the middle 60 % of the slider's height.
    const float trackTop = track.y + 0.8f * track.height, trackBottom = track.y + 0.2f * track.height;
    const Rect above{handle.x, trackTop, handle.width, handle.max().y - trackTop};
    const Rect below{handle.x, handle.y, handle.width, trackBottom - handle.y};
    ASSERT_GT(above.height, 4.0f);
    ASSERT_GT(below.height, 4.0f);
    const float top = Legibility(withHud, scene, above), bottom = Legibility(withHud, scene, below);
    std::printf("power handle on snow: contrast above the track %.1f:1, below %.1f:1\n", top, bottom);
    EXPECT_GE(top, 3.0f);
    EXPECT_GE(bottom, 3.0f);
}

// The frame-rate label on snow, the lightest ground: a backing covers its box, and the text's
// glyphs stand 4.5:1 against that backing, as small text must.
TEST_F(AppHudContrastTest, FrameRateLabelReadsOverItsBackingOnSnow) {
    Random::InitState(7);
    Start(AppOptions{});
    EnterBattle(2, "choose_tank");
    Frames(60);
    app.world().clock().timeScale = 0.0f;
    app.capture = true;
    Frames(2);
    const Texture2D withHud = app.lastFrame();
    withHud.SavePNG(::testing::TempDir() + "hud_fps_snow.png");
    const Rect box = app.world().Find("fps")->GetComponent<RectTransform>()->ScreenRect();
    app.world().Find("Canvas")->SetActive(false);
    Frames(2);
    const Texture2D scene = app.lastFrame();
    std::vector<glm::vec4> drawn;
    int pixels = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.max().y); ++y) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.max().x); ++x, ++pixels) {
            const glm::vec4 a = withHud.GetPixel(x, y);
            if (glm::length(glm::vec3(a - scene.GetPixel(x, y))) >= 0.06f)
                drawn.push_back(a);
        }
    }
    ASSERT_GT(pixels, 0);
    // The backing is the label's commonest shade (its median by luminance), the glyphs its
    // lightest pixel: how much of the box they fill follows the rate shown ("FPS:9" on a loaded
    // machine), so a share of the pixels could fall on the backing.
    std::sort(drawn.begin(), drawn.end(),
              [](glm::vec4 a, glm::vec4 b) { return Luminance(a) < Luminance(b); });
    const float covered = static_cast<float>(drawn.size()) / static_cast<float>(pixels);
    ASSERT_FALSE(drawn.empty());
    const glm::vec4 backing = drawn[drawn.size() / 2];
    const glm::vec4 glyphs = drawn.back();
    std::printf("frame-rate label on snow: %.0f %% of its box drawn, glyphs %.1f:1 against the backing\n",
                100.0f * covered, Ratio(glyphs, backing));
    EXPECT_GE(covered, 0.8f);
    EXPECT_GE(Ratio(glyphs, backing), 4.5f);
}

// A blow from the vehicle's right, as the window shows it: a red ring round the crosshair and,
// on the ring's right, the arrow.
TEST_F(AppHudContrastTest, ABlowShowsARedRingRoundTheCrosshairWithItsArrowTowardsTheBlow) {
    Random::InitState(7);
    Start(AppOptions{});
    DataManager::instance->playerNum = 1;
    EnterBattle(2, "choose_tank");
    Frames(60);
    app.world().clock().timeScale = 0.0f;
    Player* me = app.world().FindObjectOfType<Player>();
    ASSERT_NE(me, nullptr);
    const Transform& eye = Camera::main()->transform();
    const glm::vec3 right = glm::normalize(glm::vec3(eye.right().x, 0.0f, eye.right().z));
    Car::onStruck.Invoke(me, 10, eye.position() + 20.0f * right);
    app.capture = true;
    Frames(2);
    const Texture2D shot = app.lastFrame();
    app.capture = false;
    shot.SavePNG(::testing::TempDir() + "hud_damage_ring.png");
    const Rect ring = app.world().Find("damage_ring")->GetComponent<RectTransform>()->ScreenRect();
    const glm::vec2 centre = ring.center();
    const glm::vec2 aim =
        app.world().Find("crosshair_1")->GetComponent<RectTransform>()->ScreenRect().center();
    EXPECT_LT(glm::distance(centre, aim), 1.5f);
    // Red pixels on the ring's circle, in each quarter, and the arrow's red beyond the right.
    auto red = [](glm::vec4 c) { return c.r > 0.6f && c.g < 0.35f && c.b < 0.35f; };
    const float radius = 0.46f * ring.width;
    int quarters[4] = {0, 0, 0, 0};
    for (int a = 0; a < 360; ++a) {
        const float t = glm::radians(static_cast<float>(a));
        const glm::vec2 p = centre + radius * glm::vec2(std::cos(t), std::sin(t));
        quarters[a / 90] += red(shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)));
    }
    for (int q = 0; q < 4; ++q)
        EXPECT_GE(quarters[q], 45) << "quarter " << q << " of the ring is drawn red";
    const Rect arrow = app.world().Find("damage_mark")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GT(arrow.center().x - centre.x, 0.4f * ring.width) << "on the ring's right";
    int arrowRed = 0;
    for (int y = static_cast<int>(arrow.y); y < static_cast<int>(arrow.max().y); ++y)
        for (int x = static_cast<int>(arrow.x); x < static_cast<int>(arrow.max().x); ++x)
            arrowRed += red(shot.GetPixel(x, y));
    std::printf("damage ring: red on its circle by quarter %d %d %d %d of 90, arrow %d red pixels\n",
                quarters[0], quarters[1], quarters[2], quarters[3], arrowRed);
    EXPECT_GT(arrowRed, 100);
}

}  // namespace
