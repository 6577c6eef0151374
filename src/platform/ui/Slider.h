#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

// A value between minValue and maxValue, set left to right by a pointer pressed or dragged
// on its rectangle. Keeps `fillRect` stretched to the value and `handleRect` at it.
class Slider : public Cloneable<Slider, Selectable> {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); fires onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range.
    float normalizedValue() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

protected:
    void Awake() override;

private:
    float Constrain(float v) const;
    void FollowPointer(const PointerEventData& e);
    void ShowValue();

    float value_ = 0.0f;
};
