/*
 * Tracks which pointer pressed the control and how many are over it, and turns that into a tint
 * that Update writes to the target graphic.
 */
#include "platform/ui/Selectable.h"

glm::vec4 Selectable::CurrentTint() const {
    // Disabled wins over pressed.
    if (!IsInteractable())
        return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    pressPointer_ = e.pointerId;
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    // Another finger lifting must not end the press.
    if (e.pointerId == pressPointer_)
        pressPointer_ = -1;
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    ++hovered_;
}

void Selectable::OnPointerExit(const PointerEventData&) {
    if (hovered_ > 0)
        --hovered_;
}

void Selectable::Update() {
    if (Graphic* g = targetGraphic.Get())
        g->tint = CurrentTint();
}
