#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

class Component;

// Calls by name: once after a delay, or repeatedly with a period, in game time.
class Scheduler {
public:
    using Call = std::function<void(Component&)>;

    void Add(Component& owner, std::string name, double due, float period, Call call);
    void Cancel(const Component& owner, const std::string* name);
    bool IsPending(const Component& owner, const std::string& name) const;
    // Fires every call that is due by `now`; calls added meanwhile wait for the next run.
    void Run(double now);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Component> owner;
        std::string name;
        double due;
        float period;
        Call call;
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
};
