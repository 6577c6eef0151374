#pragma once

#include "platform/core/Component.h"

class Transform;

// Keeps the robots' floating labels (a name over a health bar) between legible and modest on
// the screen: near the camera one would cover the HUD, far off its name shrinks to a few pixels.
// Each label is scaled about the middle of its content, so it stays where it was over its vehicle;
// sizes are in the screen canvas's units, so they look alike on every screen. A label that no
// longer rides its vehicle (thrown off a wreck) is left as it is. One pass a frame over every
// robot, with the view taken once; a label is moved only when its size or place would change by
// more than a hundredth of its height.
class LabelSize : public Cloneable<LabelSize> {
public:
    // The height of a name's line on the screen, in screen canvas units (the HUD's kill feed
    // writes its names 28 high).
    float minHeight = 32.0f;
    float maxHeight = 56.0f;

    // The scale that brings a line `pixels` high to within [low, high] pixels.
    static float Clamp(float pixels, float low, float high);

    void Update() override;

private:
    // The middle of a label's name and bar, and its name's line height, in the label's own units:
    // taken from the first label met (every robot's label is a copy of one template).
    bool measured_ = false;
    float middle_ = 0.0f;
    float line_ = 0.0f;
};
