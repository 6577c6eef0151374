#pragma once

#include "content/ScreenLayout.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ResponsiveLayout;

// Mirrors the battle's controls left to right for a left-handed player (the joystick on the
// right, the fire button and the power slider on the left) and lays the screen out again
// whenever the stored option changes.
class HandedLayout : public Cloneable<HandedLayout> {
public:
    Ref<ResponsiveLayout> layout;

    // The table with the joystick, fire button and power slider mirrored across the middle.
    static LayoutTable Mirrored(LayoutTable table, glm::vec2 canvas);
    // Puts the mirroring into `layout`'s table, following the stored option.
    void Follow(ResponsiveLayout* layout);

    void Update() override;

private:
    bool mirrored_ = false;
};
