/*
 * Finds a graphic's canvas and tests screen points against its rectangle, both through the
 * RectTransform beside it; without one there is no canvas and no hit.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    const RectTransform* r = rectTransform();
    return r ? r->rootCanvas() : nullptr;
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    const RectTransform* r = rectTransform();
    return r && r->ScreenRect().Contains(screenPoint);
}
