#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Event.h"
#include "platform/ui/PointerHandler.h"

// Turns pointer notifications on a button into a long press, a release, a single click and a
// double click. Single and double clicks are told apart by waiting out an interval after the
// first click.
class ButtonExtension : public Cloneable<ButtonExtension>, public PointerHandler {
public:
    float pressDurationTime = 0.0f;
    bool responseOnceByPress = false;
    float doubleClickIntervalTime = 0.5f;
    Event<> onDoubleClick;
    Event<> onPress;
    Event<> onExitPress;
    Event<> onClick;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

    void Update() override;

private:
    bool isDown = false;
    bool isPress = false;
    float downTime = 0.0f;
    float clickIntervalTime = 0.0f;
    int clickTimes = 0;
};
