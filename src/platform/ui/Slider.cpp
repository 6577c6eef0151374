/*
 * Holds a constrained value and moves two rectangles to match. Changes to the value go through
 * SetValueWithoutNotify, so value and looks stay together; SetValue adds the notification.
 * FollowPointer turns a pointer position into a value.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

float Slider::Constrain(float v) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compared after constraining, so a drag within one whole step fires nothing.
    if (value_ != before)
        onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    ShowValue();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue)
        return 0.0f;
    // Holds for a reversed range too: 7.5 between 10 and 0 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.pointerId == pressPointer_)
        FollowPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (e.pointerId == pressPointer_)
        FollowPointer(e);
}

void Slider::Awake() {
    // Brings the initial value into range and places the rectangles without calling listeners.
    SetValueWithoutNotify(value_);
}

void Slider::FollowPointer(const PointerEventData& e) {
    if (!IsInteractable())
        return;
    const RectTransform* r = GetComponent<RectTransform>();
    if (!r)
        return;
    const Rect area = r->ScreenRect();
    if (area.width <= 0.0f)
        return;
    const float t = std::clamp((e.position.x - area.x) / area.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::ShowValue() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}
