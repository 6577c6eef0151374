#include "vehicles/NetPlayer.h"

#include <algorithm>
#include <cmath>

#include "battle/Settings.h"
#include "platform/core/MathUtil.h"
#include "vehicles/Player.h"

namespace {

// A value that is no number counts as the control at rest.
float Clamped(float value, float low, float high) {
    return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}

}  // namespace

const float NetPlayer::kMaxTurnInput = Player::kMaxDrag * Settings::kMaxSensitivity;

void NetPlayer::SetControls(const NetControls& controls) {
    controls_.stick = {Clamped(controls.stick.x, -1.0f, 1.0f), Clamped(controls.stick.y, -1.0f, 1.0f)};
    controls_.turn = Clamped(controls.turn, -1.0f, 1.0f);
    controls_.lift = Clamped(controls.lift, -1.0f, 1.0f);
    controls_.power = Clamped(controls.power, 0.0f, 1.0f);
    controls_.fire = controls.fire;
}

void NetPlayer::Start() {
    CarStart();
}

// As the player's frame: move and turn with the inputs as they stand, then take the new ones,
// then fire if fire is held (the cooldown sets the rate).
void NetPlayer::Update() {
    CarUpdate();
    moveVec = MathUtil::Normalized(glm::vec3(controls_.stick.x, 0.0f, controls_.stick.y));
    axisX = controls_.turn * kMaxTurnInput;
    axisY = controls_.lift * kMaxTurnInput;
    if (IsAlive())
        power = maxPower * controls_.power;
    if (controls_.fire)
        OpenFire();
}
