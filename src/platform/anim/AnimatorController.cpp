/*
 * Finds states by name and builds the soldier's state machine.
 */
#include "platform/anim/AnimatorController.h"

int AnimatorController::StateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

AnimatorController AnimatorController::Soldier() {
    using Kind = AnimatorCondition::Kind;
    AnimatorController c;
    c.states = {{"Idle", 2.0f, true}, {"Run", 0.6f, true}, {"Dead", 1.0f, false}};
    // The numbers index the list above, so reordering the states means renumbering here. The
    // trigger stands first to win over a change of "Run" in the same frame.
    c.transitions = {
        {AnimatorTransition::kAnyState, 2, {"Dead", Kind::Trigger}},
        {0, 1, {"Run", Kind::IfTrue}},
        {1, 0, {"Run", Kind::IfFalse}},
    };
    c.defaultState = 0;
    return c;
}
