/*
 * Keeps the state and its graphic in step, and notifies listeners only after the graphic has been
 * updated.
 */
#include "platform/ui/Toggle.h"

void Toggle::SetIsOn(bool on) {
    if (on == isOn_)
        return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable())
        SetIsOn(!isOn_);
}

void Toggle::Awake() {
    ShowState();
}

void Toggle::ShowState() {
    // A disabled graphic is left out of drawing and hit tests alike.
    if (Graphic* g = graphic.Get())
        g->enabled = isOn_;
}
