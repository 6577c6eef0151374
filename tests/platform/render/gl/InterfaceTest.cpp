/*
 * Builds small interface trees in a test world, renders a frame through GlInterface and checks
 * pixels at places worked out from the layout. The fixture installs the interface pass in the
 * renderer and sets up a screen canvas with a black backdrop, so whatever a test adds stands out
 * against it. Expected places come from ScreenRect, AdOverlayLayout or the camera's projection,
 * which ties what is drawn to the same geometry the rest of the program asks for. Other tests
 * cover partial fills, reuse of rasterised text, advert overlays and a canvas placed in the scene.
 */
#include "GlFixture.h"

#include "platform/ads/LocalAdNetwork.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/render/AdOverlayLayout.h"
#include "platform/render/gl/GlInterface.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Alpha is ignored: only the straight-line distance between the RGB parts counts.
bool Near(glm::vec4 a, glm::vec4 b, float tolerance = 0.06f) {
    return glm::distance(glm::vec3(a), glm::vec3(b)) < tolerance;
}

// Truncates to the pixel that contains the point. Image rows and screen rectangles both count
// upwards from the bottom here, so no flip is needed.
glm::vec4 At(const Texture2D& image, glm::vec2 p) {
    return image.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Pixels brighter than the dark backdrop inside `r` (shrunk by `inset`).
int BrightPixels(const Texture2D& image, const Rect& r, float inset = 0.0f) {
    // Both ranges leave out their upper end, and the inset is taken off all four sides; a
    // rectangle no larger than twice the inset gives zero.
    int count = 0;
    for (int y = static_cast<int>(r.y + inset); y < static_cast<int>(r.max().y - inset); ++y) {
        for (int x = static_cast<int>(r.x + inset); x < static_cast<int>(r.max().x - inset); ++x)
            count += image.GetPixel(x, y).r > 0.6f ? 1 : 0;
    }
    return count;
}

// A screen canvas over a black backdrop, drawn by the interface pass.
class InterfaceTest : public GlFixture {
protected:
    // The base SetUp must run first, because the world, window and renderer used below belong to
    // it. The canvas must exist before Element is called, as it is the parent.
    void SetUp() override {
        GlFixture::SetUp();
        std::string error;
        ASSERT_TRUE(ui.Init(&error)) << error;
        ui.Install(renderer);
        world->AddSystem(&input);
        input.SetScreenSize(window->drawableWidth(), window->drawableHeight());
        canvas = RectTransform::Create(*world, "Canvas");
        canvas->gameObject().AddComponent<Canvas>();
        // Anchors spread from corner to corner with no extra size make the backdrop fill the
        // canvas at any window size. It is created first, so elements added later show on top of
        // it.
        Element("Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>()->color = {0, 0, 0, 1};
    }

    SceneObject* Element(const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                         glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
        RectTransform* r = RectTransform::Create(*world, name, &canvas->transform());
        r->SetAnchors(anchorMin, anchorMax);
        r->anchoredPosition = position;
        r->sizeDelta = size;
        r->pivot = pivot;
        return &r->gameObject();
    }

    // The drawable size is read back from the window because it can differ from the requested size
    // on high-density displays. The renderer and the input system must both get that same size, or
    // drawing and layout would disagree.
    void ResizeTo(int width, int height) {
        window->Resize(width, height);
        renderer.view.width = window->drawableWidth();
        renderer.view.height = window->drawableHeight();
        input.SetScreenSize(renderer.view.width, renderer.view.height);
    }

    GlInterface ui;
    InputSystem input;
    RectTransform* canvas = nullptr;
};

TEST_F(InterfaceTest, ImagesAndTextLandWhereTheirRectanglesSayAtEverySize) {
    // A health bar top-left, a fire button bottom-right, a score top-centre: reference 1920 × 1080.
    SceneObject* bar = Element("Bar", {0, 1}, {0, 1}, {60, -60}, {600, 90}, {0, 1});
    bar->AddComponent<Image>()->color = {1, 0, 0, 1};
    // With the pivot at its own bottom-right corner, the offset puts that corner 80 units left of
    // and 80 above the canvas corner.
    SceneObject* fire = Element("Fire", {1, 0}, {1, 0}, {-80, 80}, {300, 300}, {1, 0});
    auto* fireImage = fire->AddComponent<Image>();
    fireImage->color = {0, 1, 0, 1};
    fireImage->sprite = "ui_fire";
    SceneObject* score = Element("Score", {0.5f, 1}, {0.5f, 1}, {0, -40}, {700, 160}, {0.5f, 1});
    auto* text = score->AddComponent<Text>();
    text->text = "得分 120";
    text->fontSize = 120;
    text->alignment = Text::Alignment::MiddleCenter;

    // Aspect ratios of 4:3, 2:1 and 4:5 fall on both sides of the 16:9 reference, so the canvas
    // has to scale in unlike proportions.
    const glm::ivec2 sizes[] = {{320, 240}, {480, 240}, {256, 320}};
    for (const glm::ivec2 size : sizes) {
        ResizeTo(size.x, size.y);
        const Texture2D image = Frame();
        image.SavePNG(::testing::TempDir() + "interface_" + std::to_string(size.x) + "x" +
                      std::to_string(size.y) + ".png");
        const Rect barRect = bar->GetComponent<RectTransform>()->ScreenRect();
        const Rect fireRect = fire->GetComponent<RectTransform>()->ScreenRect();
        const Rect scoreRect = score->GetComponent<RectTransform>()->ScreenRect();
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        // Stuck to its corner at every size.
        EXPECT_NEAR(
            barRect.max().y,
            static_cast<float>(renderer.view.height) - 60 * canvas->GetComponent<Canvas>()->scaleFactor(),
            0.5f);
        // Red at the centre and black three pixels beyond two opposite corners pin down both the
        // place and the extent of the bar.
        EXPECT_TRUE(Near(At(image, barRect.center()), {1, 0, 0, 1}));
        EXPECT_TRUE(Near(At(image, barRect.max() + glm::vec2(3, 3)), {0, 0, 0, 1}));
        EXPECT_TRUE(Near(At(image, barRect.min() - glm::vec2(3, 3)), {0, 0, 0, 1}));
        // The fire button's sprite is round: its white marks show green, its corners stay dark.
        int green = 0;
        for (int y = static_cast<int>(fireRect.y); y < static_cast<int>(fireRect.max().y); ++y)
            for (int x = static_cast<int>(fireRect.x); x < static_cast<int>(fireRect.max().x); ++x)
                green += image.GetPixel(x, y).g > 0.5f ? 1 : 0;
        // The marks must cover more than 8% of the rectangle: for one of 50 by 50 pixels, about
        // 200 pixels.
        EXPECT_GT(green, static_cast<int>(fireRect.width * fireRect.height * 0.08f));
        EXPECT_TRUE(Near(At(image, fireRect.min() + glm::vec2(1, 1)), {0, 0, 0, 1}));
        // Text shows inside its rectangle and nowhere else around it.
        EXPECT_GT(BrightPixels(image, scoreRect), 20);
        // An equally large rectangle directly underneath; the inset of one pixel keeps their
        // shared edge out of the count.
        Rect below = scoreRect;
        below.y -= scoreRect.height;
        EXPECT_EQ(BrightPixels(image, below, 1.0f), 0);
    }
}

TEST_F(InterfaceTest, FillsShowTheirFraction) {
    SceneObject* square = Element("Cooldown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 800});
    auto* image = square->AddComponent<Image>();
    image->color = {1, 1, 1, 1};
    const Rect r = square->GetComponent<RectTransform>()->ScreenRect();
    // Offsets of a quarter of the size put each sample in the middle of its quarter, away from the
    // fill's boundaries: for a square 80 pixels wide, 20 pixels from the centre on each axis.
    const glm::vec2 c = r.center(), q = r.size() * 0.25f;
    const glm::vec2 upperRight = c + q, lowerRight = c + glm::vec2(q.x, -q.y), lowerLeft = c - q,
                    upperLeft = c + glm::vec2(-q.x, q.y);
    struct Case {
        Image::FillMethod method;
        float amount;
        bool clockwise;
        bool ur, lr, ll, ul;  // which quarters show
    };
    // Radial fills start at the top. Clockwise, the samples lie at 45, 135, 225 and 315 degrees,
    // so 0.7 (252 degrees) reaches the first three and leaves the upper left dark. Anticlockwise,
    // 0.25 reaches only the upper left. Horizontal fills grow from the left, so 0.5 shows both
    // left quarters. Amounts of 1.5 and -1 must look like full and empty.
    const Case cases[] = {
        {Image::FillMethod::Radial, 0.25f, true, true, false, false, false},
        {Image::FillMethod::Radial, 0.7f, true, true, true, true, false},
        {Image::FillMethod::Radial, 0.25f, false, false, false, false, true},
        {Image::FillMethod::Radial, 0.0f, true, false, false, false, false},
        {Image::FillMethod::Radial, 1.5f, true, true, true, true, true},
        {Image::FillMethod::Horizontal, 0.5f, true, false, false, true, true},
        {Image::FillMethod::Horizontal, -1.0f, true, false, false, false, false},
    };
    for (const Case& k : cases) {
        image->fillMethod = k.method;
        image->fillAmount = k.amount;
        image->fillClockwise = k.clockwise;
        const Texture2D frame = Frame();
        if (k.method == Image::FillMethod::Radial && k.amount == 0.7f)
            frame.SavePNG(::testing::TempDir() + "interface_radial.png");
        SCOPED_TRACE(std::to_string(static_cast<int>(k.method)) + " " + std::to_string(k.amount));
        EXPECT_EQ(At(frame, upperRight).r > 0.5f, k.ur);
        EXPECT_EQ(At(frame, lowerRight).r > 0.5f, k.lr);
        EXPECT_EQ(At(frame, lowerLeft).r > 0.5f, k.ll);
        EXPECT_EQ(At(frame, upperLeft).r > 0.5f, k.ul);
    }
}

TEST_F(InterfaceTest, UnchangedTextIsRasterisedOnce) {
    auto* text = Element("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 300})->AddComponent<Text>();
    text->text = "击杀 3";
    text->fontSize = 90;
    Frame();
    // Taken as a baseline after the first frame, so the test depends on growth alone and not on
    // how many strings that frame needed.
    const int once = ui.painter().text().rasterised();
    Frame();
    Frame();
    EXPECT_EQ(ui.painter().text().rasterised(), once);
    text->text = "击杀 4";
    Frame();
    EXPECT_EQ(ui.painter().text().rasterised(), once + 1);
}

TEST_F(InterfaceTest, InterstitialCoversTheScreenUntilItsCloseControlIsUsed) {
    LocalAdNetwork::Settings settings;
    // With no latency the load can finish in the Drain call below, without waiting on a clock.
    settings.latencySeconds = 0.0;
    LocalAdNetwork ads(settings);
    ads.Init("appid", "key");
    ads.Interstitial().AddAutoLoadPlacements({"inter"});
    ads.Drain();
    ASSERT_TRUE(ads.Interstitial().IsReady("inter"));
    ui.ads = &ads;
    auto* white = Element("Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
    white->color = {1, 1, 1, 1};

    ads.Interstitial().Show("inter");
    ads.Drain();
    const Texture2D shown = Frame();
    shown.SavePNG(::testing::TempDir() + "interface_interstitial.png");
    // Built from the view size the frame was drawn at, so its rectangles can be used directly as
    // pixel positions in the image.
    const AdOverlayLayout layout(renderer.view.width, renderer.view.height);
    // The game's white panel is dimmed outside the card; the card shows the advert's colour.
    EXPECT_LT(At(shown, {2, 2}).r, 0.3f);
    const glm::vec4 card = At(shown, layout.card().min() + glm::vec2(8, layout.card().height * 0.5f));
    // The dimmed white panel is grey, with red equal to blue; a clear lead of red can only come
    // from the card.
    EXPECT_GT(card.r, card.b + 0.3f);
    EXPECT_GT(At(shown, layout.close().center()).r, 0.8f);  // the close cross

    // The tap is checked through the layout alone; the overlay is then closed by a direct call,
    // not through the input system.
    ASSERT_EQ(layout.HitTest(ads.CurrentOverlay(), layout.close().center()), AdOverlayLayout::Tap::Close);
    ads.CloseOverlay();
    ads.Drain();
    const Texture2D closed = Frame();
    EXPECT_TRUE(Near(At(closed, {2, 2}), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(At(closed, layout.card().center()), {1, 1, 1, 1}));
}

TEST_F(InterfaceTest, RewardedVideoShowsItsCountdownInPlaceOfTheCloseControl) {
    LocalAdNetwork::Settings settings;
    settings.latencySeconds = 0.0;
    // Long enough that the overlay is still counting down, and so not closable, when the frame is
    // drawn.
    settings.rewardCountdownSeconds = 30.0;
    LocalAdNetwork ads(settings);
    ads.Init("appid", "key");
    ads.RewardedVideo().AddAutoLoadPlacements({"video"});
    ads.Drain();
    ads.RewardedVideo().Show("video");
    ads.Drain();
    ASSERT_FALSE(ads.CurrentOverlay().closable);
    ui.ads = &ads;
    const Texture2D frame = Frame();
    frame.SavePNG(::testing::TempDir() + "interface_rewarded.png");
    const Rect close = AdOverlayLayout(renderer.view.width, renderer.view.height).close();
    // A dark disc with light digits, not the light cross.
    EXPECT_LT(At(frame, close.min() + close.size() * glm::vec2(0.5f, 0.15f)).r, 0.3f);
    EXPECT_GT(BrightPixels(frame, close), 5);
}

TEST_F(InterfaceTest, WorldLabelIsDrawnInTheSceneAtItsPlace) {
    // The screen canvas has to go, because its opaque backdrop would cover the scene.
    world->DestroyImmediate(&canvas->gameObject());
    SceneObject* eye = world->CreateObject("Camera");
    eye->transform().SetPosition({0, 0, -10});
    eye->AddComponent<Camera>()->isMain = true;
    RectTransform* label = RectTransform::Create(*world, "Label");
    label->gameObject().AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    // World units: centred on (2, 1), the label spans x from 0 to 4 and y from 0 to 2.
    label->sizeDelta = {4, 2};
    label->transform().SetPosition({2, 1, 0});
    RectTransform* bar = RectTransform::Create(*world, "Bar", &label->transform());
    bar->sizeDelta = {4, 1};
    // Moves the bar's centre to y = 0.5, so it fills the lower half of the label, from 0 to 1. The
    // second sample below, at y = 1.5, is inside the label but above the bar.
    bar->anchoredPosition = {0, -0.5f};
    bar->gameObject().AddComponent<Image>()->color = {1, 0, 0, 1};

    const Texture2D image = Frame();
    image.SavePNG(::testing::TempDir() + "interface_world_label.png");
    const Camera& camera = *Camera::main();
    // The bar's centre, half a unit below the label's origin.
    const glm::vec3 onBar = camera.WorldToScreenPoint({2, 0.5f, 0});
    EXPECT_TRUE(Near(At(image, onBar), {1, 0, 0, 1}));
    const glm::vec3 above = camera.WorldToScreenPoint({2, 1.5f, 0});
    EXPECT_FALSE(Near(At(image, above), {1, 0, 0, 1}));
}

}  // namespace
