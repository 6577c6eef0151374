#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

// Fires onClick when a pointer that went down on it is released over it, while interactable.
class Button : public Cloneable<Button, Selectable> {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData&) override {
        if (IsInteractable())
            onClick.Invoke();
    }
};
