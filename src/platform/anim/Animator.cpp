/*
 * Steps a state machine: Update takes at most one transition whose condition holds, then advances
 * the state's time. Bools and triggers live in separate maps, so one name can serve as both.
 * Before the first Update the name and normalized time are answered for the default state.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/Time.h"

void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) {
    triggers_[name] = true;
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_[name] = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

const std::string& Animator::stateName() const {
    // Static because a reference is returned, which must outlive the call.
    static const std::string none;
    const int s = state_ < 0 ? controller.defaultState : state_;
    if (s < 0 || s >= static_cast<int>(controller.states.size()))
        return none;
    return controller.states[static_cast<std::size_t>(s)].name;
}

float Animator::normalizedTime() const {
    const int s = state_ < 0 ? controller.defaultState : state_;
    if (s < 0 || s >= static_cast<int>(controller.states.size()))
        return 0.0f;
    const AnimatorState& st = controller.states[static_cast<std::size_t>(s)];
    // A state without length counts as finished, which also avoids a division by zero.
    if (st.length <= 0.0f)
        return 1.0f;
    const float t = stateTime_ / st.length;
    // 0.9 s into a looping 0.6 s state gives 1.5; 1.5 s into a 1 s state that does not loop gives
    // 1.
    return st.loop ? t : std::min(t, 1.0f);
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    switch (condition.kind) {
        case AnimatorCondition::Kind::IfTrue:
            return GetBool(condition.parameter);
        case AnimatorCondition::Kind::IfFalse:
            return !GetBool(condition.parameter);
        case AnimatorCondition::Kind::Trigger:
            return IsTriggerSet(condition.parameter);
    }
    return false;
}

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0.0f;
}

void Animator::Update() {
    if (state_ < 0)
        Enter(controller.defaultState);
    // One transition per frame, the first that holds.
    for (const AnimatorTransition& tr : controller.transitions) {
        // Without the test on the target, an any-state transition whose condition stays true would
        // re-enter its state every frame and keep restarting its time. A trigger skipped this way
        // stays set.
        const bool fromHere =
            tr.from == state_ || (tr.from == AnimatorTransition::kAnyState && tr.to != state_);
        if (!fromHere || !Holds(tr.condition))
            continue;
        if (tr.condition.kind == AnimatorCondition::Kind::Trigger)
            ResetTrigger(tr.condition.parameter);
        Enter(tr.to);
        break;
    }
    // Comes after the transition, so a state entered in this update already receives this frame's
    // time.
    stateTime_ += Time::deltaTime() * speed;
}
