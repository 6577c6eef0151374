/*
 * Plays one side of the battle by sending finger events to the input system. Each call to Drive
 * first completes a pending tap, then handles the choice panel, and otherwise finds the nearest
 * living enemy and passes it to steering, aiming and, for kind 0, the power slider. The finger
 * flags and last positions carry over between calls, so every touch put down is later lifted where
 * it was left. With no living player or no enemy, the aiming, firing and steering fingers are
 * lifted.
 */
#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Layers.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/Player.h"

namespace {

constexpr float kDegreesPerPixel = 0.3f;
constexpr float kMaxDrag = 10.0f;
// Where the aiming finger rests and how far it may wander before it is put down afresh.
const glm::vec2 kAimHome{1350.0f, 620.0f};
constexpr float kAimRoam = 280.0f;
constexpr float kCannonElevation = 30.0f;
constexpr float kMaxPower = 30.0f;

// The y component of a unit vector is the sine of its elevation. The clamp keeps rounding from
// pushing it outside the range of asin; the direction must not be zero.
float PitchDegrees(const glm::vec3& direction) {
    return glm::degrees(std::asin(std::clamp(glm::normalize(direction).y, -1.0f, 1.0f)));
}

}  // namespace

Autopilot::Autopilot(World& world, InputSystem& input, int kind)
    : world_(world), input_(input), kind_(kind) {}

// Gives (-1, -1) when the object is not found. An object that is found must have a RectTransform.
glm::vec2 Autopilot::Centre(const char* objectName) const {
    SceneObject* o = world_.Find(objectName);
    return o ? o->GetComponent<RectTransform>()->ScreenRect().center() : glm::vec2(-1.0f);
}

// Only puts the finger down; the next Drive call lifts it, so one frame runs with the finger on
// the screen.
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
    // The whole call is spent on lifting the tap, and the other fingers stay as they are for that
    // frame.
    if (tapPending_) {
        input_.Up(kTap, tapAt_);
        tapPending_ = false;
        return;
    }
    static const char* const kChoice[] = {"choose_cannon", "choose_tank", "choose_man"};
    if (world_.Find("choose_car")) {
        LiftAll();
        Tap(Centre(kChoice[kind_]));
        ++choices_;
        // A value outside the slider's 0 to 1 range, so the first power computed after a choice
        // always differs enough to be tapped in.
        power_ = -1.0f;
        return;
    }
    Player* me = world_.FindObjectOfType<Player>();
    if (!me || !me->IsAlive()) {
        LiftAll();
        return;
    }
    const glm::vec3 at = me->transform().position();
    glm::vec3 target{0.0f};
    float best = std::numeric_limits<float>::max();
    for (Car* car : world_.FindObjectsOfType<Car>()) {
        if (car->gameObject().layer != Layers::Enemy || !car->IsAlive())
            continue;
        const float d = glm::distance(at, car->transform().position());
        if (d < best) {
            best = d;
            target = car->transform().position();
        }
    }
    // The distance is untouched, so no living enemy was found.
    if (best == std::numeric_limits<float>::max()) {
        LiftAll();
        return;
    }
    Steer(*me, target);
    Aim(*me, target);
    if (kind_ == 0)
        SetPower(*me, target);
}

void Autopilot::Steer(const Player& me, const glm::vec3& target) {
    const bool far = glm::distance(me.transform().position(), target) > 25.0f;
    const glm::vec2 stickHome = Centre("joystick");
    // The finger lands on the joystick's centre in one frame and is pushed 150 pixels up from the
    // next. Within 25 units of the target it is lifted.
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
    // Body: a drag of d pixels turns 0.3 d degrees, towards the side the target lies on.
    glm::vec3 to = target - me.transform().position();
    to.y = 0.0f;
    glm::vec3 forward = me.transform().forward();
    forward.y = 0.0f;
    float dx = 0.0f;
    if (glm::length(to) > 1e-3f && glm::length(forward) > 1e-3f) {
        to = glm::normalize(to);
        forward = glm::normalize(forward);
        const float angle = glm::degrees(std::acos(std::clamp(glm::dot(forward, to), -1.0f, 1.0f)));
        // The arccosine gives an angle without a sign, so the right axis tells which way to turn.
        const float side = glm::dot(me.transform().right(), to) >= 0.0f ? 1.0f : -1.0f;
        // An error of 1.5 degrees asks for 5 pixels; one of 30 degrees asks for 100 and is cut to
        // 10, or 3 degrees a frame.
        dx = std::clamp(side * angle / kDegreesPerPixel, -kMaxDrag, kMaxDrag);
    }
    // Gun: dragging upwards lifts it. Straight shots look at the target; the cannon lobs at 30 degrees.
    const float wanted =
        kind_ == 0 ? kCannonElevation : PitchDegrees(target + glm::vec3(0, 0.5f, 0) - me.muzzle->position());
    const float dy =
        std::clamp((wanted - PitchDegrees(me.GetGunShootFx())) / kDegreesPerPixel, -kMaxDrag, kMaxDrag);

    const glm::vec2 next = aimAt_ + glm::vec2(dx, dy);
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
    // An unclamped drag means the heading is less than 3 degrees off. Once down, the fire finger
    // stays down even if the error grows again.
    if (!fireDown_ && std::abs(dx) < kMaxDrag) {
        input_.Down(kFire, Centre("fire"));
        fireDown_ = true;
    }
}

void Autopilot::SetPower(const Player& me, const glm::vec3& target) {
    // The launch speed that lands a shot at the current elevation on the target.
    const glm::vec3 m = me.muzzle->position();
    const float g = std::abs(Physics::instance()->gravity().y);
    const float range = glm::length(glm::vec2(target.x - m.x, target.z - m.z));
    const float theta = glm::radians(PitchDegrees(me.GetGunShootFx()));
    // How far the shot must fall below its straight launch line to meet the target. That drop
    // equals g * range^2 / (2 * speed^2 * cos^2 theta), which is solved for speed below. With g
    // 10, range 20, 45 degrees and a level target, the drop is 20 and the speed about 14.1, a
    // slider value of 0.47. A nearly flat barrel or a target above the line gets full power.
    const float rise = range * std::tan(theta) - (target.y - m.y);
    float speed = kMaxPower;
    if (theta > 0.05f && rise > 0.0f)
        speed = std::sqrt(g * range * range / (2.0f * std::cos(theta) * std::cos(theta) * rise));
    const float value = std::clamp(speed / kMaxPower, 0.0f, 1.0f);
    // Small changes are ignored because each tap takes up the following Drive call.
    if (std::abs(value - power_) < 0.03f || tapPending_)
        return;
    SceneObject* slider = world_.Find("power");
    if (!slider)
        return;
    const Rect r = slider->GetComponent<RectTransform>()->ScreenRect();
    Tap({r.x + value * r.width, r.y + r.height * 0.5f});
    power_ = value;
}
