/*
 * Flips the listed controls once whenever the stored option differs from the side now shown.
 */
#include "widgets/HandedLayout.h"

#include "battle/Settings.h"
#include "platform/ui/RectTransform.h"

void HandedLayout::Mirror(RectTransform& r) {
    // Saved because it is overwritten first: anchors 0.1 to 0.3 become 0.7 to 0.9.
    const glm::vec2 min = r.anchorMin;
    r.anchorMin.x = 1.0f - r.anchorMax.x;
    r.anchorMax.x = 1.0f - min.x;
    r.pivot.x = 1.0f - r.pivot.x;
    r.anchoredPosition.x = -r.anchoredPosition.x;
}

void HandedLayout::Update() {
    if (Settings::LeftHanded() == mirrored_)
        return;
    mirrored_ = !mirrored_;
    for (const Ref<RectTransform>& r : controls) {
        if (r)
            Mirror(*r);
    }
}
