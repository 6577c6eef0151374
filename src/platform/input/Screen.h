#pragma once

#include "platform/ui/Rect.h"

// The screen size in pixels, as the current world's input system knows it
// (1920 x 1080 when the world has none).
class Screen {
public:
    static int width();
    static int height();
    // What an overlay outside the world (the advert banner) hides, in pixels; empty when none.
    static Rect covered();
};
