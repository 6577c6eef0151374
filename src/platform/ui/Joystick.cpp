/*
 * Turns one finger's position into a deflection. The finger that pressed first owns the stick
 * until it lifts, and both touches and SetAxes end in Deflect, which stores the input and moves
 * the handle. Snapping is applied only on reading.
 */
#include "platform/ui/Joystick.h"

namespace {
float Snap(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}
}  // namespace

float Joystick::Horizontal() const {
    return snapX ? Snap(input_.x) : input_.x;
}

float Joystick::Vertical() const {
    return snapY ? Snap(input_.y) : input_.y;
}

void Joystick::SetAxes(glm::vec2 axes) {
    if (!held())
        Deflect(axes);
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (held())
        return;  // the first finger keeps the stick
    // Set before OnDrag, which ignores pointers other than the owner.
    pointer_ = e.pointerId;
    OnDrag(e);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId != pointer_)
        return;
    const RectTransform* r = GetComponent<RectTransform>();
    if (!r)
        return;
    const Rect area = r->ScreenRect();
    const glm::vec2 radius = area.size() * 0.5f;
    if (radius.x <= 0.0f || radius.y <= 0.0f)
        return;
    Deflect((e.position - area.center()) / radius);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointer_)
        return;
    pointer_ = -1;
    Deflect(glm::vec2(0.0f));
}

void Joystick::Deflect(glm::vec2 raw) {
    // The unused axis goes before the length is taken, so it can neither pass the dead zone nor
    // shrink the other.
    if (axisOptions == AxisOptions::Horizontal)
        raw.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical)
        raw.x = 0.0f;
    const float length = glm::length(raw);
    if (length <= deadZone || length == 0.0f) {
        raw = glm::vec2(0.0f);
    } else if (length > 1.0f) {
        // Limits to the unit circle: (1, 1) becomes about (0.71, 0.71).
        raw /= length;
    }
    input_ = raw;
    if (RectTransform* h = handle.Get()) {
        const RectTransform* r = GetComponent<RectTransform>();
        // Canvas units, unlike the pixels in OnDrag, because anchoredPosition is in them.
        const glm::vec2 radius = r ? r->CanvasRect().size() * 0.5f : glm::vec2(0.0f);
        h->anchoredPosition = input_ * radius * handleRange;
    }
}
