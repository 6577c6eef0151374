#pragma once

#include <string>
#include <vector>

// One state of an animator: a clip of `length` seconds that loops or holds its last pose.
struct AnimatorState {
    std::string name;
    float length = 1.0f;
    bool loop = true;
};

// What a transition waits for: a bool parameter at a value, or a trigger (consumed when taken).
struct AnimatorCondition {
    enum class Kind { IfTrue, IfFalse, Trigger };
    std::string parameter;
    Kind kind = Kind::IfTrue;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // a state index, or any state but the target itself
    int to = 0;
    AnimatorCondition condition;
};

// The states and transitions an animator runs; transitions are tried in list order.
struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    // -1 when no state has that name.
    int StateIndex(const std::string& name) const;

    // The soldier: "Idle" and "Run" follow the bool "Run"; the trigger "Dead" leads from
    // anywhere to "Dead", which holds its final pose.
    static AnimatorController Soldier();
};
