#pragma once

#include "platform/core/SceneObject.h"

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

template <class T>
void Component::Invoke(const std::string& name, float delay, void (T::*method)()) {
    InvokeRepeating(name, delay, -1.0f, method);
}

template <class T>
void Component::InvokeRepeating(const std::string& name, float delay, float period, void (T::*method)()) {
    static_assert(std::is_base_of_v<Component, T>);
    ScheduleCall(name, delay, period, [method](Component& self) { (static_cast<T&>(self).*method)(); });
}
