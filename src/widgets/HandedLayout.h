#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RectTransform;

// Mirrors the battle's controls left to right for a left-handed player (the joystick on the
// right, the fire button and the power slider on the left) whenever the stored option changes.
class HandedLayout : public Cloneable<HandedLayout> {
public:
    std::vector<Ref<RectTransform>> controls;

    // Its mirror image across the parent's vertical middle line.
    static void Mirror(RectTransform& r);

    void Update() override;
    bool mirrored() const { return mirrored_; }

private:
    bool mirrored_ = false;
};
