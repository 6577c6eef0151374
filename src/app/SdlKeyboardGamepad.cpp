#include "app/SdlKeyboardGamepad.h"

#include <cmath>

#include "battle/PlayerManager.h"
#include "battle/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "vehicles/Player.h"

namespace {

// How far the aiming finger may wander from its home before it is put back, as screen shares.
constexpr float kAimRoamX = 0.18f;
constexpr float kAimRoamY = 0.35f;

float Axis(bool negative, bool positive) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

glm::vec2 ClampLength(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

}  // namespace

void SdlKeyboardGamepad::SetKey(SDL_Keycode code, bool down) {
    switch (code) {
        case SDLK_w:
        case SDLK_UP:
            keys_[kUp] = down;
            break;
        case SDLK_s:
        case SDLK_DOWN:
            keys_[kDown] = down;
            break;
        case SDLK_a:
        case SDLK_LEFT:
            keys_[kLeft] = down;
            break;
        case SDLK_d:
        case SDLK_RIGHT:
            keys_[kRight] = down;
            break;
        case SDLK_i:
            keys_[kAimUp] = down;
            break;
        case SDLK_k:
            keys_[kAimDown] = down;
            break;
        case SDLK_j:
            keys_[kAimLeft] = down;
            break;
        case SDLK_l:
            keys_[kAimRight] = down;
            break;
        case SDLK_SPACE:
            keys_[kFire] = down;
            break;
        default:
            break;
    }
}

float SdlKeyboardGamepad::Stick(Sint16 value) const {
    const float v = std::max(static_cast<float>(value) / 32767.0f, -1.0f);
    return std::abs(v) < stickDeadZone ? 0.0f : v;
}

bool SdlKeyboardGamepad::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            SetKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_p))
                pauseRequest_ = true;
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
                pauseRequest_ = true;
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // Failing to open (no such device) leaves the game without that pad, nothing more.
            SDL_GameControllerOpen(e.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = Stick(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    leftStick_.x = v;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    leftStick_.y = -v;  // SDL's y grows downwards
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    rightStick_.x = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    rightStick_.y = -v;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    trigger_ = v > 0.5f;
                    break;
                default:
                    break;
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            // Keys released while another window has the focus never arrive.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                for (bool& k : keys_)
                    k = false;
            }
            return false;
        default:
            return false;
    }
}

glm::vec2 SdlKeyboardGamepad::drive() const {
    const glm::vec2 keys(Axis(keys_[kLeft], keys_[kRight]), Axis(keys_[kDown], keys_[kUp]));
    return ClampLength(keys + leftStick_);
}

glm::vec2 SdlKeyboardGamepad::aim() const {
    const glm::vec2 keys(Axis(keys_[kAimLeft], keys_[kAimRight]), Axis(keys_[kAimDown], keys_[kAimUp]));
    return glm::clamp(keys + rightStick_, glm::vec2(-1.0f), glm::vec2(1.0f));
}

bool SdlKeyboardGamepad::TakePauseRequest() {
    const bool requested = pauseRequest_;
    pauseRequest_ = false;
    return requested;
}

bool SdlKeyboardGamepad::firing() const {
    return keys_[kFire] || trigger_;
}

void SdlKeyboardGamepad::Apply(World& world, InputSystem& input, float deltaTime) {
    DriveJoystick(world);
    bool fireMustLift = false;
    MoveAimFinger(world, input, deltaTime, fireMustLift);
    PressFire(world, input, fireMustLift);
}

void SdlKeyboardGamepad::DriveJoystick(World& world) {
    const glm::vec2 d = drive();
    // At rest the keyboard leaves the stick alone, so a finger or the mouse can use it.
    if (d == glm::vec2(0.0f) && appliedDrive_ == glm::vec2(0.0f))
        return;
    if (!joystick_)
        joystick_ = world.FindObjectOfType<Joystick>();
    if (joystick_)
        joystick_->SetAxes(d);
    appliedDrive_ = d;
}

glm::vec2 SdlKeyboardGamepad::AimHome(const InputSystem& input) const {
    // The middle of the aiming half, which a left-handed layout moves to the left.
    const float across = Settings::LeftHanded() ? 0.25f : 0.75f;
    return {across * static_cast<float>(input.screenWidth()),
            0.5f * static_cast<float>(input.screenHeight())};
}

bool SdlKeyboardGamepad::PlayerAlive(const World& world) {
    const PlayerManager* spawner = world.FindObjectOfType<PlayerManager>();
    const Player* player = spawner ? spawner->CurrentPlayer() : nullptr;
    return player && player->IsAlive();
}

void SdlKeyboardGamepad::MoveAimFinger(World& world, InputSystem& input, float deltaTime,
                                       bool& fireMustLift) {
    const glm::vec2 a = aim();
    const glm::vec2 home = AimHome(input);
    // The keys steer a live vehicle only: on a menu, a panel or over a wreck a finger at home
    // would press whatever control lies there.
    const bool canAim = PlayerAlive(world) && !UISystem::HandlerObject(world, home);
    if (a == glm::vec2(0.0f) || !canAim) {
        if (aimDown_)
            input.Up(kAimFinger, aimAt_);
        aimDown_ = false;
        return;
    }
    const glm::vec2 next = aimAt_ + a * glm::vec2(turnSpeed, liftSpeed) * deltaTime;
    const glm::vec2 roam(kAimRoamX * static_cast<float>(input.screenWidth()),
                         kAimRoamY * static_cast<float>(input.screenHeight()));
    if (aimDown_ && (std::abs(next.x - home.x) > roam.x || std::abs(next.y - home.y) > roam.y)) {
        // Out of room: lift the finger now and put it down at home next frame.
        input.Up(kAimFinger, aimAt_);
        aimDown_ = false;
        return;
    }
    if (!aimDown_) {
        aimAt_ = home;
        input.Down(kAimFinger, aimAt_);
        aimDown_ = true;
        // The touch code reads the first finger down on the right half: the fire finger must
        // come after the aiming one, so a held fire finger is pressed again.
        fireMustLift = fireDown_;
        return;
    }
    aimAt_ = next;
    input.Move(kAimFinger, aimAt_);
}

void SdlKeyboardGamepad::PressFire(World& world, InputSystem& input, bool fireMustLift) {
    if (fireDown_ && (fireMustLift || !firing())) {
        input.Up(kFireFinger, fireAt_);
        fireDown_ = false;
        return;
    }
    if (fireDown_ || !firing())
        return;
    const PlayerManager* spawner = world.FindObjectOfType<PlayerManager>();
    if (!spawner || !spawner->openFire || !spawner->openFire->gameObject().activeInHierarchy() ||
        !PlayerAlive(world))
        return;
    const auto* rect = spawner->openFire->GetComponent<RectTransform>();
    if (!rect)
        return;
    fireAt_ = rect->ScreenRect().center();
    // A panel over the button takes the press: the key leaves it alone.
    if (UISystem::HandlerObject(world, fireAt_) != &spawner->openFire->gameObject())
        return;
    input.Down(kFireFinger, fireAt_);
    fireDown_ = true;
}
