#pragma once

#include <glm/glm.hpp>

class InputSystem;
class Player;
class World;

// Plays the player's side through the touch screen only: taps its kind on the choice panel, then
// steers with a finger on the joystick, aims by dragging a finger on the right half of the
// screen and holds the fire button, as a hand on the phone would. It reads the battlefield
// (where the enemies are) as a player's eyes would.
class Autopilot {
public:
    Autopilot(World& world, InputSystem& input, int kind);
    // Queues this frame's finger movements; called before each frame.
    void Drive();

    int choices() const { return choices_; }

private:
    enum Finger { kAim = 1, kFire = 2, kStick = 3, kTap = 4 };

    void Tap(glm::vec2 position);
    void LiftAll();
    void Steer(const Player& me, const glm::vec3& target);
    void Aim(const Player& me, const glm::vec3& target);
    void SetPower(const Player& me, const glm::vec3& target);
    glm::vec2 Centre(const char* objectName) const;

    World& world_;
    InputSystem& input_;
    int kind_;
    bool tapPending_ = false;
    glm::vec2 tapAt_{0.0f};
    bool aimDown_ = false;
    glm::vec2 aimAt_{0.0f};
    bool fireDown_ = false;
    bool stickDown_ = false;
    glm::vec2 stickAt_{0.0f};
    float power_ = -1.0f;
    int choices_ = 0;
};
