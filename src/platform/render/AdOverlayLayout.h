#pragma once

#include "platform/ads/LocalAdNetwork.h"
#include "platform/ui/Rect.h"

// Where the local ad network's adverts sit on a screen of a given size (pixels, origin
// bottom-left), and what a tap on them means. Shared by the drawing and the app's touch filter.
class AdOverlayLayout {
public:
    enum class Tap { None, Close, Advert };

    AdOverlayLayout(int screenWidth, int screenHeight);

    // The full-screen advert's card.
    Rect card() const { return card_; }
    // The close control (or the countdown while a rewarded video runs), top right.
    Rect close() const { return close_; }
    // The banner's strip: its size in pixels (clamped to the screen), centred at the top or bottom.
    Rect Banner(const LocalAdNetwork::BannerView& banner) const;

    // What a finger that goes down at `point` does while `overlay` shows. A full-screen advert
    // takes every tap: the close control closes it once it may be closed, anywhere else opens it.
    Tap HitTest(const LocalAdNetwork::Overlay& overlay, glm::vec2 point) const;

private:
    int width_;
    int height_;
    Rect card_;
    Rect close_;
};
