#pragma once

#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"

namespace scene_object_detail {
// The component as a T, or null. A final class is told by its type alone, which costs far less
// than a failed dynamic_cast walking the class chain (lookups run for every vehicle and frame).
template <class T>
T* As(Component* c) {
    if constexpr (std::is_final_v<T>) {
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace scene_object_detail

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = scene_object_detail::As<T>(c.get()); t && !c->destroying_)
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = scene_object_detail::As<T>(c.get()); t && !c->destroying_)
            out.push_back(t);
    }
    return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_)
        return;
    for (const auto& c : components_) {
        if (auto* t = scene_object_detail::As<T>(c.get()); t && !c->destroying_) {
            out.push_back(t);
            if (firstOnly)
                return;
        }
    }
    for (std::size_t i = 0, n = ChildCount(); i < n; ++i) {
        ChildObject(i).CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->ParentObject()) {
        if (T* found = o->GetComponent<T>())
            return found;
    }
    return nullptr;
}
