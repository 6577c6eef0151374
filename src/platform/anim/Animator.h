#pragma once

#include <map>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

// Runs an AnimatorController on its object: parameters in, current state and its time out,
// for a renderer to pose the model. Disabling the component freezes state and time.
class Animator : public Cloneable<Animator> {
public:
    AnimatorController controller = AnimatorController::Soldier();
    float speed = 1.0f;

    void SetBool(const std::string& name, bool value);
    // False for a parameter never set.
    bool GetBool(const std::string& name) const;
    // Stays set until a transition consumes it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    int state() const { return state_; }
    const std::string& stateName() const;
    bool IsInState(const std::string& name) const { return stateName() == name; }
    // Seconds spent in the current state.
    float stateTime() const { return stateTime_; }
    // Time over the state's length: grows past 1 for looping states, holds at 1 otherwise.
    float normalizedTime() const;

    void Update() override;

private:
    bool Holds(const AnimatorCondition& condition) const;
    void Enter(int state);

    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    int state_ = -1;  // -1 until the first update enters the default state
    float stateTime_ = 0.0f;
};
