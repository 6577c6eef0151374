#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

class InputSystem;
class World;

// The keyboard and a gamepad as a phone player's hands: WASD or the arrows (or the left stick)
// deflect the on-screen joystick; IJKL (or the right stick) drag a finger of their own across the
// aiming half of the screen, so the touch code turns the vehicle and its gun; space (or the right
// trigger) holds a finger on the fire button. Both fingers only touch while the player's vehicle
// lives and no panel covers their spot, so the keys never press menu or panel controls.
// Fed from SDL events; Apply once before each frame.
class SdlKeyboardGamepad {
public:
    // Finger ids of the synthetic touches, clear of real fingers (0 up) and the mouse (100).
    static constexpr int kAimFinger = 101;
    static constexpr int kFireFinger = 102;

    // Aiming speed at full deflection, in pixels a second of finger travel (0.3 degrees a pixel).
    float turnSpeed = 300.0f;
    float liftSpeed = 120.0f;
    // Stick deflections below this share of the full range read as rest.
    float stickDeadZone = 0.25f;

    // True when the event was a key or controller event it used. Opens controllers as they appear.
    bool Handle(const SDL_Event& event);
    // Moves the joystick, the aiming finger and the fire finger in `world` for a frame of `deltaTime`.
    void Apply(World& world, InputSystem& input, float deltaTime);

    // Drive input: x to the right, y forward, length at most 1.
    glm::vec2 drive() const;
    // Aim input: x turns right, y lifts the gun, each in [-1, 1].
    glm::vec2 aim() const;
    bool firing() const;
    // True once after Escape, P or a gamepad's Start was pressed: pause or resume.
    bool TakePauseRequest();

private:
    enum Key { kUp, kDown, kLeft, kRight, kAimUp, kAimDown, kAimLeft, kAimRight, kFire, kKeyCount };

    void SetKey(SDL_Keycode code, bool down);
    float Stick(Sint16 value) const;
    void DriveJoystick(World& world);
    static bool PlayerAlive(const World& world);
    void MoveAimFinger(World& world, InputSystem& input, float deltaTime, bool& fireMustLift);
    void PressFire(World& world, InputSystem& input, bool fireMustLift);
    glm::vec2 AimHome(const InputSystem& input) const;

    bool keys_[kKeyCount] = {};
    glm::vec2 leftStick_{0.0f};
    glm::vec2 rightStick_{0.0f};
    bool trigger_ = false;
    bool pauseRequest_ = false;

    Ref<Joystick> joystick_;
    glm::vec2 appliedDrive_{0.0f};
    bool aimDown_ = false;
    glm::vec2 aimAt_{0.0f};
    bool fireDown_ = false;
    glm::vec2 fireAt_{0.0f};
};
