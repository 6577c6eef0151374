#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "vehicles/Car.h"
#include "vehicles/NetControls.h"

class Joystick;

// The human player's vehicle: the joystick drives, a finger dragged on the right half of the
// screen turns the body and the gun, the fire button starts continuous fire, the power slider
// sets the cannon's launch speed and a crosshair shows what the muzzle looks at.
class Player : public Cloneable<Player, Car> {
public:
    Ref<Joystick> joystick;
    Ref<Transform> crosshair;
    // The player's options, handed over by the spawner: degrees of turn per dragged pixel scale
    // by `aimSensitivity`; `invertAim` makes an upward drag lower the gun; `leftHanded` aims on
    // the left half of the screen.
    float aimSensitivity = 1.0f;
    bool invertAim = false;
    bool leftHanded = false;

    // Bound to the fire button's press; ignored once the vehicle is dead.
    void OpenAutoFire();
    void CloseAutoFire();
    // Bound to the power slider (kind 0); ignored once the vehicle is dead.
    void ChangePower(float value);

    bool IsAutoFire() const { return auto_fire; }
    // The power as the slider shows it, a fraction of the most power.
    float PowerFraction() const { return power / maxPower; }
    // This frame's controls as absolute values, as NetPlayer takes them: the same vehicle elsewhere
    // driven by these moves as this one does.
    NetControls Controls() const;

    // Clamp of a drag, in pixels per tuned frame.
    static constexpr float kMaxDrag = 10.0f;

private:
    void Start() override;
    void Update() override;
    void JoystickToMove();
    void CheckAxis();
    // Remembers the fingers whose touch began on a control, for as long as they stay down.
    void NoteControlTouches();
    bool OnControl(int fingerId) const;
    bool OnAimingHalf(float x) const;
    void CrosshairCheck();
    glm::vec3 GetScreenPosition(const glm::vec3& point) const;

    bool auto_fire = false;
    // Fingers whose touch began on an interface control (slider, buttons, joystick): they work
    // that control and never aim.
    std::vector<int> controlFingers_;
};
