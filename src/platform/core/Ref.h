#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/CloneMap.h"
#include "platform/core/Object.h"

// A weak handle to a scene object or component. Reads as empty once the target is destroyed.
// Copies made while a template is instantiated point into the copy when the target lies
// inside the template, and keep their target otherwise.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : cell_(target ? target->GetCell() : Object::Cell{}) {}
    Ref(const Ref& other) : cell_(CloneMap::Remap(other.cell_)) {}
    Ref(Ref&& other) noexcept = default;
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : cell_(CloneMap::Remap(other.GetCell())) {}

    Ref& operator=(const Ref& other) = default;
    Ref& operator=(Ref&& other) noexcept = default;
    Ref& operator=(T* target) {
        cell_ = target ? target->GetCell() : Object::Cell{};
        return *this;
    }

    T* Get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    const Object::Cell& GetCell() const { return cell_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    Object::Cell cell_;
};
