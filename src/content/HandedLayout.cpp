/*
 * Wraps a layout's table function so its result is mirrored for left-handed players, and
 * re-applies the layout when Update sees the option change.
 */
#include "content/HandedLayout.h"

#include <string>

#include "battle/Settings.h"
#include "content/ResponsiveLayout.h"

LayoutTable HandedLayout::Mirrored(LayoutTable table, glm::vec2 canvas) {
    for (LayoutSlot& slot : table) {
        // On a canvas 1920 wide, x 60 to 360 becomes 1560 to 1860.
        if (slot.name == "joystick" || slot.name == "fire" || slot.name == "power")
            slot.rect.x = canvas.x - slot.rect.max().x;
    }
    return table;
}

void HandedLayout::Follow(ResponsiveLayout* responsive) {
    layout = responsive;
    // Copied first so the wrapper calls the earlier function, not itself; following one layout
    // twice would mirror twice and cancel out.
    ResponsiveLayout::Builder table = responsive->table;
    responsive->table = [table](glm::vec2 canvas, Rect covered) {
        LayoutTable t = table(canvas, covered);
        return Settings::LeftHanded() ? Mirrored(std::move(t), canvas) : t;
    };
    mirrored_ = Settings::LeftHanded();
    responsive->Apply();
}

void HandedLayout::Update() {
    if (Settings::LeftHanded() == mirrored_ || !layout)
        return;
    mirrored_ = !mirrored_;
    layout->Apply();
}
