#pragma once

#include "platform/ui/PointerEventData.h"

// Implemented by components that want pointer notifications for their interface element.
// Down goes to the nearest object at or above the element hit that has a handler; Up and Drag
// to that same object wherever the pointer is; Click after Up, only when the pointer is released
// over the object it went down on; Enter and Exit as the pointer comes over or leaves an
// element or its ancestors (a lifted finger leaves everything it was over).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
};
