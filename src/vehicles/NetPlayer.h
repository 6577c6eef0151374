#pragma once

#include "vehicles/Car.h"
#include "vehicles/NetControls.h"

// A vehicle driven by a person who is not at this screen: each frame it takes the controls last
// handed to it, clamped to what the touch controls of this game can produce (the joystick drives
// at full speed in any direction, a drag turns at most Player::kMaxDrag at the highest aiming
// sensitivity, the power slider spans [0, 1]), so every rule of the vehicle holds unchanged.
// Like a robot it wears its name on a label, and its seat comes from the spawner.
class NetPlayer : public Cloneable<NetPlayer, Car> {
public:
    // The largest turn or lift input a drag produces.
    static const float kMaxTurnInput;

    // The controls the next frames run with, until new ones come.
    void SetControls(const NetControls& controls);
    const NetControls& GetControls() const { return controls_; }

private:
    void Start() override;
    void Update() override;

    NetControls controls_;
};
