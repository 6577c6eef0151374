#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

// Callbacks run in the order they were added. A callback bound to a target object holds it by
// a weak handle: once the target is destroyed the callback is skipped and dropped. Copied
// with a template, bindings to objects inside the template follow to the copies.
template <class... Args>
class Event {
public:
    using ListenerId = int;

    Event() = default;
    Event(const Event& other) { CopyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }

    // Calls target->method while the target lives.
    template <class T>
    ListenerId AddListener(T* target, void (T::*method)(Args...)) {
        return Add(true, target,
                   [method](Object* o, Args... args) { (static_cast<T*>(o)->*method)(args...); });
    }
    template <class T>
    ListenerId AddListener(const Ref<T>& target, void (T::*method)(Args...)) {
        return AddListener(target.Get(), method);
    }
    // Calls `call` while `owner` lives.
    ListenerId AddListener(const Object* owner, std::function<void(Args...)> call) {
        return Add(true, const_cast<Object*>(owner),
                   [call = std::move(call)](Object*, Args... args) { call(args...); });
    }
    // Calls `call` as long as the event exists.
    ListenerId AddListener(std::function<void(Args...)> call) {
        return Add(false, nullptr, [call = std::move(call)](Object*, Args... args) { call(args...); });
    }

    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_) {
            if (l->id == id)
                l->removed = true;
        }
        std::erase_if(listeners_, [](const auto& l) { return l->removed; });
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_)
            l->removed = true;
        listeners_.clear();
    }

    // Listeners added while it runs wait for the next call; removed ones are skipped at once.
    void Invoke(Args... args) {
        const auto snapshot = listeners_;
        for (const auto& l : snapshot) {
            if (l->removed)
                continue;
            if (!l->bound) {
                l->call(nullptr, args...);
            } else if (Object* target = l->target.Get()) {
                l->call(target, args...);
            }
        }
        std::erase_if(listeners_, [](const auto& l) { return l->removed || (l->bound && !l->target); });
    }

    // Listeners that can still run.
    int listenerCount() const {
        return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(),
                                              [](const auto& l) { return !l->bound || l->target; }));
    }

private:
    struct Listener {
        ListenerId id = 0;
        bool bound = false;
        bool removed = false;
        Ref<Object> target;
        std::function<void(Object*, Args...)> call;
    };

    ListenerId Add(bool bound, Object* target, std::function<void(Object*, Args...)> call) {
        auto l = std::make_shared<Listener>();
        l->id = ++lastId_;
        l->bound = bound;
        l->target = target;
        l->call = std::move(call);
        listeners_.push_back(std::move(l));
        return lastId_;
    }

    void CopyFrom(const Event& other) {
        // Copying each Ref remaps it into a template copy under construction.
        listeners_.clear();
        for (const auto& l : other.listeners_)
            listeners_.push_back(std::make_shared<Listener>(*l));
        lastId_ = other.lastId_;
    }

    std::vector<std::shared_ptr<Listener>> listeners_;
    ListenerId lastId_ = 0;
};
