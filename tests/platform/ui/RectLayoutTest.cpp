/*
 * Checks the arithmetic that turns anchors, pivot, position and size into rectangles, in canvas
 * units and in screen pixels. The tests change layout fields or the screen size and read the
 * rectangles straight back without stepping a frame, so layout has to be worked out on request and
 * not left to the next step. Screen canvases scale from a reference resolution, while a world
 * canvas keeps a scale of 1 and is placed around its own origin.
 */
#include <cmath>

#include "UiFixture.h"

namespace {

using RectLayoutTest = UiFixture;

// The small tolerance absorbs float rounding from the anchor and scale products.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    };
    const Case cases[] = {
        // centred
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        // top-right corner, pivot in the corner, pulled inwards
        {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1810, 1010, 100, 50}},
        // stretched with a margin of 10 all round
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1900, 1060}},
        // stretched along the bottom, 80 high, pivot at its top
        {{0, 0}, {1, 0}, {0.5f, 1}, {0, 80}, {0, 80}, {0, 0, 1920, 80}},
        // bottom-left quarter, pivot away from the anchor point
        {{0, 0}, {0.5f, 0.5f}, {0.25f, 0.75f}, {5, 5}, {0, 0}, {5, 5, 960, 540}},
    };
    // The size is the anchored share of the parent plus sizeDelta, and the pivot lands on its
    // point between the anchors plus anchoredPosition. In the corner case the pivot is at (1920 -
    // 10, 1080 - 20) = (1910, 1060), and taking off the full 100 x 50 gives (1810, 1010). In the
    // last case the size is 960 x 540 and the pivot is at x 240 + 5, so the left edge is 245 - 240
    // = 5.
    for (const Case& c : cases) {
        RectTransform* r = RectTransform::Create(world, "e", root());
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->pivot = c.pivot;
        r->anchoredPosition = c.anchoredPosition;
        r->sizeDelta = c.sizeDelta;
        SCOPED_TRACE(testing::Message() << "case at " << c.expected.x << "," << c.expected.y);
        ExpectRect(r->CanvasRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        // The local rectangle is measured from the pivot, so its corner is minus pivot times size:
        // (-100, -50) for the centred case.
        const Rect local = r->rect();
        ExpectRect(local, -c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height, c.expected.width,
                   c.expected.height);
    }
}

TEST_F(RectLayoutTest, NestedElementsFollowTheirParentsRectangle) {
    RectTransform* panel = Box("panel", root(), 100, 200, 400, 300);
    RectTransform* child = RectTransform::Create(world, "child", &panel->transform());
    // Anchors and pivot both sit in the parent's bottom-right corner. The panel's right edge is
    // 100 + 400 = 500, so the child starts at 500 - 50 = 450.
    child->SetAnchors({1, 0}, {1, 0});
    child->pivot = {1, 0};
    child->sizeDelta = {50, 40};
    ExpectRect(child->CanvasRect(), 450, 200, 50, 40);
    // Moving the panel by (-100, -200) must carry the child from (450, 200) to (350, 0).
    panel->anchoredPosition = {0, 0};
    ExpectRect(child->CanvasRect(), 350, 0, 50, 40);
    EXPECT_EQ(child->parentRect(), panel);
    EXPECT_EQ(child->rootCanvas(), canvas);
    // The panel's parent is the canvas rectangle, which ends the chain.
    EXPECT_EQ(panel->parentRect()->parentRect(), nullptr);
}

TEST_F(RectLayoutTest, ScreenCanvasScalesFromTheReferenceResolution) {
    struct Case {
        int width, height;
        float match, scale;
    };
    // At 2400 x 1080 the width ratio is 2400 / 1920 = 1.25 and the height ratio is 1. Match 0
    // takes the width, match 1 the height, and 0.5 their geometric mean, about 1.118, rather than
    // the average of 1.125.
    const Case cases[] = {
        {1920, 1080, 0.5f, 1.0f},
        {960, 540, 0.5f, 0.5f},
        {2400, 1080, 0.0f, 1.25f},
        {2400, 1080, 1.0f, 1.0f},
        {2400, 1080, 0.5f, std::sqrt(1.25f)},
    };
    RectTransform* corner = Box("corner", root(), 100, 50, 200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        input.SetScreenSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        const Rect canvasRect = canvas->GetComponent<RectTransform>()->CanvasRect();
        // The canvas must cover the screen exactly: at scale 1.25 it is 1920 units wide, which
        // makes 2400 pixels again.
        EXPECT_NEAR(canvasRect.width * c.scale, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(canvasRect.height * c.scale, static_cast<float>(c.height), 1e-2f);
        ExpectRect(corner->ScreenRect(), 100 * c.scale, 50 * c.scale, 200 * c.scale, 100 * c.scale);
    }
}

TEST_F(RectLayoutTest, WorldCanvasIsLaidOutAroundItsOrigin) {
    RectTransform* label = RectTransform::Create(world, "label");
    label->gameObject().AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    label->sizeDelta = {4, 1};
    EXPECT_EQ(label->gameObject().GetComponent<Canvas>()->scaleFactor(), 1.0f);
    // Without a parent rectangle the size comes from sizeDelta alone, and centring 4 x 1 on the
    // origin puts the corner at (-2, -0.5).
    ExpectRect(label->CanvasRect(), -2, -0.5f, 4, 1);
    RectTransform* bar = RectTransform::Create(world, "bar", &label->transform());
    // Stretches over the full width and the lower half, so with no extra size the bar is 4 x 0.5
    // and starts at the label's own corner.
    bar->SetAnchors({0, 0}, {1, 0.5f});
    bar->sizeDelta = {0, 0};
    ExpectRect(bar->CanvasRect(), -2, -0.5f, 4, 0.5f);
}

}  // namespace
