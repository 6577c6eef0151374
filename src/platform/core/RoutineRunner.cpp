#include "platform/core/RoutineRunner.h"

#include <algorithm>

#include "platform/core/Component.h"

RoutineId RoutineRunner::Start(Component& owner, Routine routine, double now) {
    RoutineId id = nextId_++;
    // Runs to its first wait at once; a routine that never waits leaves no entry.
    if (!routine.Resume())
        return id;
    double wake = now + routine.PendingWait();
    entries_.push_back(Entry{id, Ref<Component>(&owner), std::move(routine), wake});
    return id;
}

void RoutineRunner::Stop(const Component& owner) {
    for (auto& e : entries_) {
        if (e.owner.Get() == &owner)
            e.stopped = true;
    }
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& e : entries_) {
        if (e.id == id)
            e.stopped = true;
    }
}

void RoutineRunner::Run(double now) {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped || entries_[i].wake > now)
            continue;
        if (!entries_[i].owner) {
            entries_[i].stopped = true;
            continue;
        }
        // Resuming may start other routines and so move the vector; take the routine out first.
        Routine routine = std::move(entries_[i].routine);
        bool alive = routine.Resume();
        // Counted from when the wait was due, not from this frame, so waits do not drift.
        double wake = entries_[i].wake + routine.PendingWait();
        entries_[i].routine = std::move(routine);
        if (alive) {
            entries_[i].wake = wake;
        } else {
            entries_[i].stopped = true;
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.stopped || !e.owner; }),
                   entries_.end());
}
