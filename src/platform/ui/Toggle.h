#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

// An on/off switch flipped by a click while interactable; `graphic` (the check mark) is
// enabled while on. Grouping toggles is left to the game.
class Toggle : public Cloneable<Toggle, Selectable> {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData&) override;

protected:
    void Awake() override;

private:
    void ShowState();

    bool isOn_ = false;
};
