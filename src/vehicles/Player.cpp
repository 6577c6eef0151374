/*
 * Turns touch and joystick input into the movement, turning and firing state of the vehicle, frame
 * by frame. Update runs the shared car step first, then refreshes moveVec from the joystick and
 * axisX and axisY from the first finger that aims, and ends by firing while auto_fire is set.
 * Fingers that went down on an interface control are tracked by id, so working a slider never
 * turns the gun. Controls packs the same state for sending.
 */
#include "vehicles/Player.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/Layers.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "widgets/CoverClearance.h"
#include "vehicles/NetPlayer.h"

void Player::Start() {
    CarStart();
    InitCanvasByPlayer();
}

void Player::Update() {
    // While scaled time stands still (pause, a full-screen advert) the vehicle waits as it is.
    if (Time::timeScale() == 0.0f)
        return;
    CarUpdate();
    JoystickToMove();
    CheckAxis();
    if (type == 1 || type == 2)
        CrosshairCheck();
    // Tested after CheckAxis, so a finger lifted in this frame has already cleared auto_fire and
    // no further shot is asked for.
    if (auto_fire)
        OpenFire();
}

NetControls Player::Controls() const {
    return {{moveVec.x, moveVec.z},
            axisX / NetPlayer::kMaxTurnInput,
            axisY / NetPlayer::kMaxTurnInput,
            PowerFraction(),
            auto_fire};
}

void Player::JoystickToMove() {
    const float h = joystick ? joystick->Horizontal() : 0.0f;
    const float v = joystick ? joystick->Vertical() : 0.0f;
    // Normalising drops how far the stick is tilted and keeps its direction: (0.3, 0.4) becomes
    // (0.6, 0, 0.8).
    moveVec = MathUtil::Normalized(glm::vec3(h, 0.0f, v));
}

bool Player::OnAimingHalf(float x) const {
    const int half = Screen::width() / 2;
    // The left-handed half is the right one seen in a mirror: x measured from the right edge.
    if (leftHanded)
        x = static_cast<float>(Screen::width()) - x;
    // With a width of 1000, x = 700 aims right-handed and x = 300 aims left-handed; the exact
    // middle aims in neither mode.
    return x > static_cast<float>(half);
}

void Player::CheckAxis() {
    // Must come before the loop, or a finger that has just landed on a button would aim for its
    // first frame.
    NoteControlTouches();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (!OnAimingHalf(touch.position.x) || OnControl(touch.fingerId))
            continue;
        if (touch.phase == TouchPhase::Ended)
            auto_fire = false;
        // The inputs are pixels per tuned frame, so a drag turns as far at any frame rate and the
        // clamp is the same drag speed everywhere.
        const float frames = FrameScale();
        const float most = kMaxDrag * frames;
        // With sensitivity 1 and a frame scale of 2, a 12 pixel drag gives 6, and a 30 pixel drag
        // is clamped to 20 and gives 10. A zero frame scale gives no turn instead of a division by
        // zero.
        const float perFrame = frames > 0.0f ? aimSensitivity / frames : 0.0f;
        axisX = std::clamp(touch.deltaPosition.x, -most, most) * perFrame;
        axisY = std::clamp(touch.deltaPosition.y, -most, most) * perFrame * (invertAim ? -1.0f : 1.0f);
        // The first aiming finger decides alone; later touches are not looked at.
        return;
    }
    axisX = 0.0f;
    axisY = 0.0f;
}

void Player::NoteControlTouches() {
    std::vector<int> still;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        // The interface is asked only when a touch begins. Afterwards the finger keeps that
        // verdict wherever it slides, and a reused id is judged afresh.
        const bool control = touch.phase == TouchPhase::Began
                                 ? UISystem::HandlerObject(world(), touch.position) != nullptr
                                 : OnControl(touch.fingerId);
        if (control)
            still.push_back(touch.fingerId);
    }
    // Replaced only after the loop, since OnControl reads the previous list during it.
    controlFingers_ = std::move(still);
}

bool Player::OnControl(int fingerId) const {
    return std::find(controlFingers_.begin(), controlFingers_.end(), fingerId) != controlFingers_.end();
}

void Player::CrosshairCheck() {
    RaycastHit hit;
    // Along the barrel as drawn, which is where the shot goes.
    if (!Physics::Raycast(MuzzlePosition(), GetGunShootFx(), hit, Physics::kMaxRayDistance))
        return;
    if (hit.gameObject->CompareTag("Bullet"))
        return;
    if (auto* image = crosshair->gameObject().GetComponentInChildren<Image>()) {
        const std::string layer = Layers::LayerToName(hit.collider->gameObject().layer);
        const glm::vec4 white{1.0f};
        if (layer == "Enemy") {
            image->color = {1.0f, 0.0f, 0.0f, 1.0f};
        } else if (layer == "Player") {
            image->color = {0.0f, 1.0f, 0.0f, 1.0f};
        } else if (image->color != white) {
            image->color = white;
        }
    }
    const glm::vec3 screen = GetScreenPosition(hit.point);
    auto* mark = crosshair->gameObject().GetComponent<RectTransform>();
    mark->anchoredPosition = {screen.x, screen.y};
    CoverClearance::MoveBelow(*mark);
}

glm::vec3 Player::GetScreenPosition(const glm::vec3& point) const {
    const glm::vec3 v = Camera::main()->WorldToViewportPoint(point);
    const Rect r = crosshair->parent()->parent()->gameObject().GetComponent<RectTransform>()->rect();
    // Viewport coordinates run from 0 to 1, so 0.5 is taken off to measure from the centre: x =
    // 0.75 on an 800 wide rect gives 200.
    return {(v.x - 0.5f) * r.width, (v.y - 0.5f) * r.height, 0.0f};
}

void Player::OpenAutoFire() {
    if (IsAlive())
        auto_fire = true;
}

void Player::CloseAutoFire() {
    auto_fire = false;
}

void Player::ChangePower(float value) {
    if (IsAlive())
        power = maxPower * value;
}
