#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class Component;

// Resumes routines whose wait is over; a routine ends with its component.
// A wait counts from the moment the previous one was due, so a sequence of waits ends on time.
class RoutineRunner {
public:
    RoutineId Start(Component& owner, Routine routine, double now);
    void Stop(const Component& owner);
    void Stop(RoutineId id);
    void Run(double now);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        RoutineId id;
        Ref<Component> owner;
        Routine routine;
        double wake;
        bool stopped = false;
    };
    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
};
