#pragma once

#include <string>

#include "platform/ui/Graphic.h"

// A coloured rectangle, optionally textured, optionally drawn only in part.
class Image : public Cloneable<Image, Graphic> {
public:
    enum class FillMethod { None, Horizontal, Radial };

    // The texture's name for the renderer; empty draws plain colour.
    std::string sprite;
    // Horizontal fills from the left; radial sweeps from the top.
    FillMethod fillMethod = FillMethod::None;
    // Fraction shown; values outside [0, 1] draw as empty or full.
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    float ClampedFill() const { return fillAmount < 0.0f ? 0.0f : (fillAmount > 1.0f ? 1.0f : fillAmount); }
};
