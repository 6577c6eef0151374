/*
 * Passes a component's requests on to its owning object and that object's world, which keeps the
 * timers and coroutines. Apart from isActiveAndEnabled, which tests for an owner, these methods
 * need the component to be attached first.
 */
#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

// Only the base part and `enabled` are copied. Owner, slots and lifecycle flags take their
// defaults, so a clone starts unattached and not yet awake.
Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

World& Component::world() const {
    return owner_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled && owner_ && owner_->activeInHierarchy();
}

void Component::ScheduleCall(const std::string& name, float delay, float period,
                             std::function<void(Component&)> call) {
    World& w = world();
    // The scheduler gets an absolute game time: a delay of 1.5 at time 12 is due at 13.5.
    w.scheduler().Add(*this, name, w.clock().time + delay, period, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
    world().scheduler().Cancel(*this, &name);
}

void Component::CancelInvoke() {
    world().scheduler().Cancel(*this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
    return world().scheduler().IsPending(*this, name);
}

RoutineId Component::StartCoroutine(Routine routine) {
    World& w = world();
    return w.routines().Start(*this, std::move(routine), w.clock().time);
}

void Component::StopCoroutine(RoutineId id) {
    world().routines().Stop(id);
}

void Component::StopAllCoroutines() {
    world().routines().Stop(*this);
}
