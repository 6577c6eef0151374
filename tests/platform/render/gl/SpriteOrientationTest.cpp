#include "GlFixture.h"

#include <map>
#include <string>

#include "platform/input/InputSystem.h"
#include "platform/render/SpriteArt.h"
#include "platform/render/gl/GlInterface.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// Where a sprite shows which way up it is, in its own coordinates (0 … 1 across, 0 … 1 up):
// `shown` must differ from the backdrop, `clear` must not; upside down, the two would swap.
// Shaded sprites instead have a lighter `shown` than `clear`.
struct Probe {
    glm::vec2 shown;
    glm::vec2 clear;
    bool lighter = false;
};

const std::map<std::string, Probe> kProbes = {
    {"ui_home", {{0.5f, 0.8f}, {0.2f, 0.8f}}},           // the roof's peak, sky beside it
    {"ui_fire_icon", {{0.5f, 0.8f}, {0.38f, 0.86f}}},    // the shell's point, no case rim up there
    {"ui_check", {{0.42f, 0.28f}, {0.42f, 0.72f}}},      // the tick's low corner
    {"feed_shell", {{0.88f, 0.5f}, {0.12f, 0.5f}}},      // points to the right
    {"ui_kind_cannon", {{0.85f, 0.7f}, {0.85f, 0.3f}}},  // the barrel rises to the right
    {"ui_kind_tank", {{0.425f, 0.3f}, {0.425f, 0.7f}}},  // tracks below
    {"ui_kind_man", {{0.5f, 0.8f}, {0.5f, 0.2f}}},       // head up, between the legs clear
    {"ui_card", {{0.5f, 0.85f}, {0.5f, 0.15f}, true}},   // lit from above
    {"ui_bar", {{0.5f, 0.8f}, {0.5f, 0.2f}, true}},
    {"ui_bar_frame", {{0.5f, 0.8f}, {0.5f, 0.2f}, true}},
    {"ui_joystick_handle", {{0.4f, 0.66f}, {0.4f, 0.34f}, true}},
};

constexpr float kCell = 64.0f;  // five across, three up in the fixture's window
const glm::vec4 kBackdrop{0.5f, 0.5f, 0.5f, 1.0f};

float Luminance(glm::vec4 c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Every code-made sprite drawn by the interface on a grey screen, one per cell.
class SpriteOrientationTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        std::string error;
        ASSERT_TRUE(ui.Init(&error)) << error;
        ui.Install(renderer);
        world->AddSystem(&input);
        input.SetScreenSize(renderer.view.width, renderer.view.height);
        RectTransform* root = RectTransform::Create(*world, "Canvas");
        // One canvas unit a pixel.
        Canvas* canvas = root->gameObject().AddComponent<Canvas>();
        canvas->referenceResolution = {static_cast<float>(renderer.view.width),
                                       static_cast<float>(renderer.view.height)};
        canvas_ = &root->transform();
        Place("Backdrop", "", {0, 0},
              {static_cast<float>(renderer.view.width), static_cast<float>(renderer.view.height)})
            ->color = kBackdrop;
    }
    void TearDown() override {
        world->RemoveSystem(&input);
        GlFixture::TearDown();
    }
    Image* Place(const std::string& name, const std::string& sprite, glm::vec2 at, glm::vec2 size) {
        RectTransform* r = RectTransform::Create(*world, name, canvas_);
        r->SetAnchors({0, 0}, {0, 0});
        r->pivot = {0, 0};
        r->anchoredPosition = at;
        r->sizeDelta = size;
        Image* image = r->gameObject().AddComponent<Image>();
        image->sprite = sprite;
        return image;
    }

    GlInterface ui;
    InputSystem input;
    Transform* canvas_ = nullptr;
};

TEST_F(SpriteOrientationTest, EverySpriteThatHasAnUpAndADownShowsItTheRightWayUp) {
    std::map<std::string, glm::vec2> cells;
    int i = 0;
    for (const auto& [name, probe] : kProbes) {
        const glm::vec2 at{(i % 5) * kCell, (i / 5) * kCell};
        Place(name, name, at, {kCell, kCell});
        cells[name] = at;
        ++i;
    }
    const Texture2D frame = Frame();
    frame.SavePNG(::testing::TempDir() + "sprite_orientation.png");
    auto sample = [&](const std::string& name, glm::vec2 uv) {
        const glm::vec2 p = cells[name] + uv * kCell;
        return frame.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    for (const auto& [name, probe] : kProbes) {
        const float shown = Luminance(sample(name, probe.shown));
        const float clear = Luminance(sample(name, probe.clear));
        const float back = Luminance(kBackdrop);
        if (probe.lighter) {
            EXPECT_GT(shown, clear + 0.02f) << name;
        } else {
            EXPECT_GT(std::abs(shown - back), 0.25f) << name;
            EXPECT_LT(std::abs(clear - back), 0.08f) << name;
        }
    }
}

// A sprite without a probe must look the same upside down (rings, panels, crosses), so a new
// sprite with an up and a down cannot be added without one.
TEST(SpriteArt, EverySpriteWithoutAProbeIsTheSameUpsideDown) {
    for (const std::string& name : SpriteArt::Names()) {
        if (kProbes.count(name))
            continue;
        const Texture2D& t = *SpriteArt::Get(name).texture;
        float worst = 0.0f;
        for (int y = 0; y < t.height() / 2; ++y) {
            for (int x = 0; x < t.width(); ++x) {
                const glm::vec4 a = t.GetPixel(x, y), b = t.GetPixel(x, t.height() - 1 - y);
                worst = std::max(worst,
                                 glm::length(glm::vec2(a.a - b.a, Luminance(a) * a.a - Luminance(b) * b.a)));
            }
        }
        EXPECT_LT(worst, 0.12f) << name << " has an up and a down: give it a probe";
    }
}

}  // namespace
