/*
 * Keeps named calls in a list and fires the due ones from Run. Cancelling or finishing only marks
 * an entry; Run erases marked and ownerless entries after its loop, so indices stay valid while a
 * call adds or cancels others.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"

void Scheduler::Add(Component& owner, std::string name, double due, float period, Call call) {
    entries_.push_back(Entry{Ref<Component>(&owner), std::move(name), due, period, std::move(call)});
}

// A null name cancels all of the owner's calls.
void Scheduler::Cancel(const Component& owner, const std::string* name) {
    for (auto& e : entries_) {
        if (e.owner.Get() == &owner && (!name || e.name == *name))
            e.cancelled = true;
    }
}

bool Scheduler::IsPending(const Component& owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner.Get() == &owner && e.name == name;
    });
}

void Scheduler::Run(double now) {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].cancelled || entries_[i].due > now)
            continue;
        Component* owner = entries_[i].owner.Get();
        if (!owner) {
            entries_[i].cancelled = true;
            continue;
        }
        // Updated before the call, so the call may cancel its own repeat. The period is added to
        // the due time, not to `now`: due 1.0 with period 0.5, run at 1.2, is next due at 1.5.
        if (entries_[i].period > 0.0f) {
            entries_[i].due += entries_[i].period;
        } else {
            entries_[i].cancelled = true;
        }
        // The call may schedule more calls, which can move the vector: copy what it needs.
        Call call = entries_[i].call;
        call(*owner);
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.cancelled || !e.owner; }),
                   entries_.end());
}
