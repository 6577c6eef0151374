#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

// Keeps a robot's floating label (its name over its health bar) between legible and modest on
// the screen: near the camera it would cover the HUD, far off its name shrinks to a few pixels.
// The label is scaled about the middle of its content, so it stays where it was over the
// vehicle; sizes are in the screen canvas's units, so they look alike on every screen. A label
// that no longer faces the camera (thrown off a wreck) is left as it is.
class LabelSize : public Cloneable<LabelSize> {
public:
    // The height of the name's line on the screen, in screen canvas units (the HUD's kill feed
    // writes its names 28 high).
    float minHeight = 32.0f;
    float maxHeight = 56.0f;

    // The scale that brings a line `pixels` high to within [low, high] pixels.
    static float Clamp(float pixels, float low, float high);

    void Start() override;
    void Update() override;

private:
    glm::vec3 restPosition_{0.0f};
    // The middle of the name and bar, and the name's line height, in the label's own units.
    float middle_ = 0.0f;
    float line_ = 0.0f;
};
