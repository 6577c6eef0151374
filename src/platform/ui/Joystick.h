#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

// An on-screen stick: a finger pressed on its rectangle and dragged away from the centre
// deflects it, at most by half the rectangle's size; values are in [-1, 1] and return to 0
// when the finger lifts.
class Joystick : public Cloneable<Joystick>, public PointerHandler {
public:
    enum class AxisOptions { Both, Horizontal, Vertical };

    // How far the handle travels, as a share of the radius.
    float handleRange = 1.0f;
    // Deflections shorter than this read as 0.
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    // Report -1, 0 or 1 on that axis.
    bool snapX = false;
    bool snapY = false;
    // Moved with the deflection, for drawing; anchored at the stick's centre.
    Ref<RectTransform> handle;

    float Horizontal() const;
    float Vertical() const;
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
    bool held() const { return pointer_ >= 0; }

    // A deflection from elsewhere (keyboard, gamepad, autopilot); a finger on the stick wins.
    void SetAxes(glm::vec2 axes);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    void Deflect(glm::vec2 raw);

    glm::vec2 input_{0.0f};
    int pointer_ = -1;
};
