/*
 * Computes the advert rectangles once from the screen size, sizes a banner on request, and decides
 * what a tap means from the same close rectangle that is drawn.
 */
#include "platform/render/AdOverlayLayout.h"

#include <algorithm>

AdOverlayLayout::AdOverlayLayout(int screenWidth, int screenHeight)
    : width_(screenWidth), height_(screenHeight) {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // At 2000 by 1000 the margin is 40 and the close side 100, which puts the control at (1860,
    // 860).
    const float margin = std::max(12.0f, h * 0.04f);
    card_ = {w * 0.12f, h * 0.12f, w * 0.76f, h * 0.76f};
    // Large enough for a thumb on a phone, never smaller than 48 pixels.
    const float side = std::max(48.0f, h * 0.1f);
    close_ = {w - margin - side, h - margin - side, side, side};
}

Rect AdOverlayLayout::Banner(const LocalAdNetwork::BannerView& banner) const {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    float bw = static_cast<float>(banner.size.width), bh = static_cast<float>(banner.size.height);
    // A banner without a usable size gets the full width and 9% of the height.
    if (bw <= 0.0f || bh <= 0.0f) {
        bw = w;
        bh = h * 0.09f;
    }
    bw = std::min(bw, w);
    bh = std::min(bh, h);
    const float y = banner.position == BannerPosition::Top ? h - bh : 0.0f;
    return {(w - bw) * 0.5f, y, bw, bh};
}

AdOverlayLayout::Tap AdOverlayLayout::HitTest(const LocalAdNetwork::Overlay& overlay, glm::vec2 point) const {
    if (overlay.kind == LocalAdNetwork::OverlayKind::None)
        return Tap::None;
    // Tested before the advert, so a tap on the countdown does nothing instead of opening it.
    if (close_.Contains(point))
        return overlay.closable ? Tap::Close : Tap::None;
    return Tap::Advert;
}
