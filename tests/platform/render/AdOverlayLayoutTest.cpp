/*
 * Checks where an advert's close control and banner lie on screens of several sizes and what a tap
 * there means. Each layout is built from a width and height alone, and the advert's state is
 * passed in with every call, so one layout serves many cases. The y axis grows upwards from 0 at
 * the bottom edge.
 */
#include <gtest/gtest.h>

#include "platform/render/AdOverlayLayout.h"

namespace {

using Kind = LocalAdNetwork::OverlayKind;
using Tap = AdOverlayLayout::Tap;

TEST(AdOverlayLayout, TapsOnAFullScreenAdvert) {
    const AdOverlayLayout layout(1280, 720);
    // Taken from the layout itself, so the cases still hit the control if it is moved or resized;
    // the other point lies towards the lower left, away from it.
    const glm::vec2 onClose = layout.close().center();
    const glm::vec2 elsewhere{200.0f, 200.0f};
    struct Case {
        LocalAdNetwork::Overlay overlay;
        glm::vec2 at;
        Tap expected;
    };
    const Case cases[] = {
        {{Kind::None, "", false, 0.0}, onClose, Tap::None},
        {{Kind::None, "", false, 0.0}, elsewhere, Tap::None},
        {{Kind::Interstitial, "p", true, 0.0}, onClose, Tap::Close},
        {{Kind::Interstitial, "p", true, 0.0}, elsewhere, Tap::Advert},
        // While the rewarded video counts down, its close control does nothing.
        {{Kind::RewardedVideo, "p", false, 3.0}, onClose, Tap::None},
        {{Kind::RewardedVideo, "p", false, 3.0}, elsewhere, Tap::Advert},
        {{Kind::RewardedVideo, "p", true, 0.0}, onClose, Tap::Close},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.HitTest(c.overlay, c.at), c.expected)
            << static_cast<int>(c.overlay.kind) << " " << c.at.x;
}

TEST(AdOverlayLayout, CloseControlSitsTopRightAndStaysThumbSized) {
    // At 320 × 240 the centre must lie beyond x 240 and y 180 with the control still on screen and
    // at least 48 wide.
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(320, 240), glm::ivec2(2400, 1080)}) {
        const Rect close = AdOverlayLayout(size.x, size.y).close();
        EXPECT_GE(close.width, 48.0f);
        EXPECT_LE(close.max().x, static_cast<float>(size.x));
        EXPECT_LE(close.max().y, static_cast<float>(size.y));
        EXPECT_GT(close.center().x, size.x * 0.75f);
        EXPECT_GT(close.center().y, size.y * 0.75f);
    }
}

TEST(AdOverlayLayout, BannerIsItsSizeCentredAtTheTopAndNeverWiderThanTheScreen) {
    const AdOverlayLayout layout(1080, 720);
    LocalAdNetwork::BannerView banner{true, "b", {540, 100, true}, BannerPosition::Top};
    // Centred: (1080 − 540) / 2 = 270. The rectangle's y is its lower edge, so touching the top
    // gives 720 − 100 = 620.
    Rect r = layout.Banner(banner);
    EXPECT_FLOAT_EQ(r.x, 270.0f);
    EXPECT_FLOAT_EQ(r.y, 620.0f);
    EXPECT_FLOAT_EQ(r.width, 540.0f);
    EXPECT_FLOAT_EQ(r.height, 100.0f);

    // Cut to the screen's 1080, it starts at 0; centring the full 4000 would start it at −1460.
    banner.size = {4000, 100, true};
    r = layout.Banner(banner);
    EXPECT_FLOAT_EQ(r.x, 0.0f);
    EXPECT_FLOAT_EQ(r.width, 1080.0f);

    banner.position = BannerPosition::Bottom;
    EXPECT_FLOAT_EQ(layout.Banner(banner).y, 0.0f);
}

}  // namespace
