/*
 * Turns the battlefield into finger presses, one call of Drive per frame. A tap left from the
 * previous frame is released first, then an open choice panel is answered, and only with a living
 * player and a living enemy do steering, aiming and, for kind 0, launch power run. The down flags
 * and last positions carry each finger's state between frames, so every branch that gives up
 * control goes through LiftAll to keep them matched with the input system.
 */
#include "Autopilot.h"

#include <cmath>
#include <optional>
#include <vector>

#include "AutopilotAim.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/Player.h"

namespace {

// Where the aiming finger rests and how far it may wander before it is put down afresh.
const glm::vec2 kAimHome{1350.0f, 620.0f};
constexpr float kAimRoam = 280.0f;

AutopilotAim::Pose PoseOf(const Player& me) {
    return {me.transform().position(), me.transform().forward(), me.transform().right(),
            me.muzzle->position(), me.GetGunShootFx()};
}

}  // namespace

Autopilot::Autopilot(World& world, InputSystem& input, int kind)
    : world_(world), input_(input), kind_(kind) {}

// Gives (-1, -1) when no object has that name; a found object must carry a RectTransform.
glm::vec2 Autopilot::Centre(const char* objectName) const {
    SceneObject* o = world_.Find(objectName);
    return o ? o->GetComponent<RectTransform>()->ScreenRect().center() : glm::vec2(-1.0f);
}

// Only presses the finger; the next Drive releases it and does nothing else, so a tap spans two
// frames while the other fingers stay held.
void Autopilot::Tap(glm::vec2 position) {
    input_.Down(kTap, position);
    tapAt_ = position;
    tapPending_ = true;
}

void Autopilot::LiftAll() {
    if (aimDown_)
        input_.Up(kAim, aimAt_);
    if (fireDown_)
        input_.Up(kFire, Centre("fire"));
    if (stickDown_)
        input_.Up(kStick, stickAt_);
    aimDown_ = fireDown_ = stickDown_ = false;
}

void Autopilot::Drive() {
    if (tapPending_) {
        input_.Up(kTap, tapAt_);
        tapPending_ = false;
        return;
    }
    static const char* const kChoice[] = {"choose_cannon", "choose_tank", "choose_man"};
    if (world_.Find("choose_car")) {
        LiftAll();
        // The kind indexes kChoice directly, so it must be 0, 1 or 2.
        Tap(Centre(kChoice[kind_]));
        ++choices_;
        // No launch power is negative, so -1 makes the first SetPower after a choice differ by at
        // least 1 and tap the slider.
        power_ = -1.0f;
        return;
    }
    Player* me = world_.FindObjectOfType<Player>();
    if (!me || !me->IsAlive()) {
        LiftAll();
        return;
    }
    std::vector<glm::vec3> enemies;
    for (Car* car : world_.FindObjectsOfType<Car>()) {
        if (car->gameObject().layer == Layers::Enemy && car->IsAlive())
            enemies.push_back(car->transform().position());
    }
    const std::optional<glm::vec3> nearest = AutopilotAim::NearestEnemy(me->transform().position(), enemies);
    if (!nearest) {
        LiftAll();
        return;
    }
    const glm::vec3 target = *nearest;
    Steer(*me, target);
    Aim(*me, target);
    if (kind_ == 0)
        SetPower(*me, target);
}

// The stick finger lands on the joystick's centre in one frame and is pulled 150 units from it in
// the next, so the drag starts from rest.
void Autopilot::Steer(const Player& me, const glm::vec3& target) {
    const bool far = AutopilotAim::WantsToDrive(PoseOf(me), target);
    const glm::vec2 stickHome = Centre("joystick");
    if (far && !stickDown_) {
        stickAt_ = stickHome;
        input_.Down(kStick, stickAt_);
        stickDown_ = true;
    } else if (far) {
        stickAt_ = stickHome + glm::vec2(0.0f, 150.0f);
        input_.Move(kStick, stickAt_);
    } else if (stickDown_) {
        input_.Up(kStick, stickAt_);
        stickDown_ = false;
    }
}

void Autopilot::Aim(const Player& me, const glm::vec3& target) {
    if (!aimDown_) {
        aimAt_ = kAimHome;
        input_.Down(kAim, aimAt_);
        aimDown_ = true;
        return;
    }
    // A drag of d pixels turns the body or lifts the gun 0.3 d degrees (dragging upwards lifts it).
    const AutopilotAim::Pose pose = PoseOf(me);
    const float dx = AutopilotAim::Drag(AutopilotAim::TurnDegrees(pose, target));
    const float dy = AutopilotAim::Drag(AutopilotAim::LiftDegrees(kind_, pose, target));

    const glm::vec2 next = aimAt_ + glm::vec2(dx, dy);
    // Drags add up from kAimHome, so long turns use up the room. At 10 pixels a frame sideways,
    // the 29th drag would reach 290 and exceed 280.
    if (glm::length(next - kAimHome) > kAimRoam) {
        // Out of room: lift the finger (which ends the fire) and put it down again next frame.
        input_.Up(kAim, aimAt_);
        aimDown_ = false;
        if (fireDown_)
            input_.Up(kFire, Centre("fire"));
        fireDown_ = false;
        return;
    }
    input_.Move(kAim, next);
    aimAt_ = next;
    // An unclamped drag means the remaining turn is under 3 degrees (10 pixels at 0.3 each). Once
    // pressed, fire stays held through later large turns until the fingers are lifted.
    if (!fireDown_ && std::abs(dx) < AutopilotAim::kMaxDrag) {
        input_.Down(kFire, Centre("fire"));
        fireDown_ = true;
    }
}

void Autopilot::SetPower(const Player& me, const glm::vec3& target) {
    const float value = AutopilotAim::LaunchPower(PoseOf(me), target, Physics::instance()->gravity().y);
    // Changes under 0.03 are ignored, since each tap costs a frame of steering and aiming.
    if (std::abs(value - power_) < 0.03f || tapPending_)
        return;
    SceneObject* slider = world_.Find("power");
    if (!slider)
        return;
    const Rect r = slider->GetComponent<RectTransform>()->ScreenRect();
    // The fraction maps linearly along the slider: 0.5 on one starting at x = 100 and 400 wide
    // taps x = 300.
    Tap({r.x + value * r.width, r.y + r.height * 0.5f});
    power_ = value;
}
