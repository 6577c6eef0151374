#pragma once

// A pointer that a copy does not take over: components are copied when templates are
// instantiated, and the copy must start without the original's simulation handle.
template <class T>
class NotCopied {
public:
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }

    T* get() const { return ptr_; }
    void reset(T* p = nullptr) { ptr_ = p; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

private:
    T* ptr_ = nullptr;
};
