#include "vehicles/Robot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void Robot::Start() {
    CarStart();
    enemyLayer = Layers::LayerToName(gameObject().layer) == "Player" ? "Enemy" : "Player";
    moveVec = {0.0f, 0.0f, 1.0f};
    randomAimArea = enemyLayer == "Player" ? glm::vec2(10.0f, 90.0f) : glm::vec2(90.0f, 170.0f);
    // Until the first search, one reaction time from now, `aim` is still the origin and the robot
    // turns towards it without firing.
    InvokeRepeating("CheckEnemy", difficulty.reactionTime, difficulty.reactionTime, &Robot::CheckEnemy);
}

void Robot::Update() {
    // While scaled time stands still (pause, a full-screen advert) the robot waits as it is.
    if (Time::timeScale() == 0.0f)
        return;
    CarUpdate();
    // Alignment comes before the gun check, so a launch direction the gun already matches is fired
    // in the same frame.
    CheckAimRotation();
    ChangeAxisY();
}

void Robot::CheckEnemy() {
    const glm::vec3 self = transform().position();
    const std::vector<Collider*> found =
        Physics::OverlapSphere(self, difficulty.searchRadius, Layers::Mask({enemyLayer.c_str()}));
    if (found.empty()) {
        findEnemy = false;
        const float x = Random::Range(50.0f, 150.0f);
        const float z = Random::Range(randomAimArea.x, randomAimArea.y);
        aim = {x, 0.0f, z};
        moveVec = {0.0f, 0.0f, 1.0f};
        return;
    }
    Collider* nearest = found.front();
    aim = nearest->transform().position();
    float best = glm::distance(self, aim);
    for (Collider* c : found) {
        const glm::vec3 p = c->transform().position();
        const float d = glm::distance(self, p);
        if (d < best) {
            aim = p;
            best = d;
            nearest = c;
        }
    }
    findEnemy = true;
    // Only the aiming point is shifted; `best` stays the distance to the enemy itself, so the
    // range checks below ignore error and lead.
    if (difficulty.aimError > 0.0f || difficulty.leadTarget)
        aim = AimPointAt(&nearest->gameObject(), aim);
    // Between 10 and 30 units the robot halts to shoot. If the muzzle's line meets terrain, or the
    // enemy is farther away, `moveVec` stays as it was.
    if (kTooClose < best && best < kHaltRange) {
        if (Physics::Raycast(muzzle->position(), muzzle->forward(), Physics::kMaxRayDistance,
                             Layers::Mask({"Terrain"}))) {
            Log::Write("打到地上了...");
        } else {
            StopMoveVec();
        }
    } else if (best <= kTooClose) {
        Log::Write("距离太近，滚远点！");
        DriveAwayFrom(aim);
    }
}

// Mirrors the target through the robot to get a point on the opposite side: at x = 5 with a target
// at x = 8 it aims at x = 2. Clearing `findEnemy` keeps a new shot from starting, but one already
// in preparation still goes off.
void Robot::DriveAwayFrom(const glm::vec3& target) {
    findEnemy = false;
    aim = 2.0f * transform().position() - target;
    moveVec = {0.0f, 0.0f, 1.0f};
}

void Robot::CheckAimRotation() {
    const glm::vec3 m = muzzle->position();
    const glm::vec3 d{aim.x - m.x, 0.0f, aim.z - m.z};
    const glm::quat look = MathUtil::LookRotation(d);
    const glm::quat heading =
        MathUtil::AngleAxis(MathUtil::EulerYaw(transform().rotation()), glm::vec3(0, 1, 0));
    const float off = MathUtil::Angle(look, heading);
    const bool aligned = off <= 1.0f;
    if (aligned && findEnemy) {
        axisX = 0.0f;
        if (type == 0) {
            CountAngleAndPower(aim);
        } else {
            CountAngle(aim);
        }
        return;
    }
    const float side = glm::dot(transform().right(), MathUtil::Normalized(d));
    // A whole step past a target nearer than one step would swing the body from side to side for
    // good (a halted robot would never line up nor fire): the last step turns what is left,
    // rounded up to a sixteenth of a step. So few step sizes stay the same on every build,
    // whatever the last bit of its maths library's arc cosine.
    const float step = kTurnInput * GetSpeedR() * FrameScale();
    const float input = findEnemy && step > 0.0f
                            ? kTurnInput * std::min(1.0f, std::ceil(16.0f * off / step) / 16.0f)
                            : kTurnInput;
    // Exactly ahead or behind has no side: turn right.
    axisX = side < 0.0f ? -input : input;
}

void Robot::CountAngleAndPower(const glm::vec3& target) {
    if (beginGunTurn)
        return;
    const glm::vec3 m = MuzzlePosition();
    const float g = std::fabs(Physics::instance()->gravity().y);
    // A lob that comes down beside the cannon, on a ridge just ahead, would burst on itself: draw
    // another apex, and try again on a later frame when none clears. While the gun cools down its
    // shot is lost anyway, and the way is looked at again before a shot is fired.
    const bool ready = GetShootCDTime() >= GetShootMaxCDTime();
    bool clear = false;
    for (int draw = 0; draw < kLobDraws && !clear; ++draw) {
        YThanAim = Random::Range(1.0f, 5.0f);
        velocity = LobVelocity(m, target, YThanAim, g);
        // A lob steeper than the gun can lift would hold the gun against its limit for good: take
        // the steepest shot it can, or back off when even that cannot reach.
        const float elevation =
            glm::degrees(std::atan2(velocity.y, glm::length(glm::vec2(velocity.x, velocity.z))));
        if (elevation > kSteepestLob && !LobAtElevation(m, target, kSteepestLob, g, velocity)) {
            DriveAwayFrom(target);
            return;
        }
        clear = !ready || !LandsOnItself(PlannedShot(velocity));
    }
    if (!clear)
        return;
    need_power = glm::length(velocity);
    beginGunTurn = true;
    axisY = GetGunShootFx().y > MathUtil::Normalized(velocity).y ? -1.0f : 1.0f;
}

// Times the climb and the fall separately, then spreads the ground distance evenly over their sum.
// From height 2 to height 0 with apex 3 and g = 10, rise is 3 and fall 5, so the flight takes
// about 0.77 + 1 = 1.77 seconds and the upward speed is about 7.7.
glm::vec3 Robot::LobVelocity(const glm::vec3& m, const glm::vec3& target, float apex, float g) {
    float rise = apex;
    float fall = apex;
    if (target.y > m.y) {
        rise = target.y + apex - m.y;
    } else {
        fall = m.y + apex - target.y;
    }
    const float tUp = std::sqrt(2.0f * rise / g);
    const float tDown = std::sqrt(2.0f * fall / g);
    const float t = tUp + tDown;
    return {(target.x - m.x) / t, g * tUp, (target.z - m.z) / t};
}

// `climb` is how far gravity must pull the shell below its straight launch line by the time it
// reaches the target. At 45°, 10 units away on the level with g = 10, it is 10 and the speed comes
// out as 10.
bool Robot::LobAtElevation(const glm::vec3& m, const glm::vec3& target, float elevation, float g,
                           glm::vec3& out) {
    const glm::vec2 across{target.x - m.x, target.z - m.z};
    const float d = glm::length(across);
    const float theta = glm::radians(elevation);
    const float climb = d * std::tan(theta) - (target.y - m.y);
    // Without ground distance there is no direction to divide out, and without a positive `climb`
    // no real speed exists; `out` is then left untouched.
    if (d <= 1e-5f || climb <= 0.0f)
        return false;
    const float speed = d / std::cos(theta) * std::sqrt(g / (2.0f * climb));
    const glm::vec2 h = across / d * speed * std::cos(theta);
    out = {h.x, speed * std::sin(theta), h.y};
    return true;
}

void Robot::CountAngle(const glm::vec3& target) {
    velocity = target - MuzzlePosition();
    beginGunTurn = true;
    axisY = GetGunShootFx().y > MathUtil::Normalized(velocity).y ? -1.0f : 1.0f;
}

void Robot::ChangeAxisY() {
    if (!beginGunTurn)
        return;
    const float have = GetGunShootFx().y;
    const float want = MathUtil::Normalized(velocity).y;
    // A gun held at its limit short of the lift it wants (a slope can lean the wanted shot out
    // of its reach) fires as it stands rather than waiting there for ever.
    gunStillFrames_ = std::fabs(have - lastGunLift_) < kGunStill ? gunStillFrames_ + 1 : 0;
    lastGunLift_ = have;
    if (std::fabs(have - want) < kStopBand || gunStillFrames_ >= kGunStillFrames) {
        gunStillFrames_ = 0;
        Log::Write("停止");
        axisY = 0.0f;
        beginGunTurn = false;
        // Held, the shot is aimed anew on a later frame, when the way may be clear. A gun still
        // cooling down loses the shot anyway: its way is not worth looking at.
        // Only a shell that leaves counts; a request the cooldown refuses is no shot.
        const bool ready = IsAlive() && GetShootCDTime() >= GetShootMaxCDTime();
        if (ready && HoldsFire())
            return;
        power = need_power;
        OpenFire();
        if (ready)
            ++shotsAtTarget;
        return;
    }
    // A long frame's step could jump the gun over the narrow band it must stop in and send it on
    // to its limit: the step is cut to end just inside the band's near edge, where a gun moving in
    // 120ths of a second stops. At that rate a step is smaller than what is left, so it is never cut.
    const float stopAt = std::clamp(want + std::copysign(kStopBand * 0.4f, have - want), -1.0f, 1.0f);
    const float left = std::fabs(std::asin(stopAt) - std::asin(std::clamp(have, -1.0f, 1.0f)));
    const float step = GetSpeedR() * FrameScale();
    if (step > 0.0f && axisY != 0.0f)
        axisY = std::copysign(std::min(1.0f, glm::degrees(left) / step), axisY);
}

ShotPath Robot::PlannedShot(const glm::vec3& launch) const {
    const unsigned ground = Layers::Mask({"Terrain"});
    const glm::vec3 m = MuzzlePosition();
    if (type == 0)
        return ShotPath::Lob(m, launch, std::fabs(Physics::instance()->gravity().y), ground);
    return ShotPath::Straight(m, m + launch, ground);
}

bool Robot::HoldsFire() const {
    // The cannon's shell leaves along the barrel as it stands, matched to the lob in lift only.
    if (BarrelInGround())
        return true;
    const ShotPath path = PlannedShot(type == 0 ? GetGunShootFx() * need_power : velocity);
    return MateInLine(path) || (type == 0 && LandsOnItself(path));
}

bool Robot::BarrelInGround() const {
    // Pressed against a bank, the muzzle can stand in or past it: the shot would start inside
    // the ground and burst in the robot's face.
    const glm::vec3 from = gun->position();
    const glm::vec3 to = MuzzlePosition();
    const float length = glm::distance(from, to);
    return length > 0.0f &&
           Physics::Raycast(from, (to - from) / length, length + kMuzzleClearance, Layers::Mask({"Terrain"}));
}

bool Robot::LandsOnItself(const ShotPath& path) const {
    return glm::distance(path.End(), transform().position()) <= kBlastReach;
}

bool Robot::MateInLine(const ShotPath& path) const {
    const glm::vec3 m = MuzzlePosition();
    const glm::vec3 middle = 0.5f * (m + path.End());
    const float reach = 0.5f * glm::distance(m, path.End()) + std::max(kMateClearance, kBlastReach);
    const unsigned ownLayer = 1u << gameObject().layer;
    for (Collider* c : Physics::OverlapSphere(middle, reach, ownLayer)) {
        if (c->transform().IsChildOf(transform()))
            continue;
        const glm::vec3 p = c->transform().position();
        if (path.DistanceTo(p) < kMateClearance || (type == 0 && glm::distance(path.End(), p) <= kBlastReach))
            return true;
    }
    return false;
}

glm::vec3 Robot::AimPointAt(SceneObject* enemy, const glm::vec3& at) {
    if (target.Get() != enemy) {
        target = enemy;
        shotsAtTarget = 0;
        // Starting from the present position makes the first drift of a new target zero, not a
        // jump from the previous target's place.
        targetLastSeen = at;
    }
    glm::vec3 point = at;
    if (difficulty.leadTarget) {
        // The target's ground speed since the last search, carried over the shell's flight.
        const glm::vec3 drift = (at - targetLastSeen) / difficulty.reactionTime;
        const glm::vec3 m = muzzle->position();
        const float g = std::fabs(Physics::instance()->gravity().y);
        // The real apex is drawn later, between 1 and 5, so the flight time is estimated with the
        // middle value, 3.
        const glm::vec3 launch =
            type == 0 ? LobVelocity(m, at, 3.0f, g) : MathUtil::Normalized(at - m) * kStraightShotSpeed;
        const float ground = glm::length(glm::vec2(launch.x, launch.z));
        const float flight = ground > 0.0f ? glm::length(glm::vec2(at.x - m.x, at.z - m.z)) / ground : 0.0f;
        point += glm::vec3(drift.x, 0.0f, drift.z) * flight;
    }
    // Keeps the true position, not the shifted one, or the next drift would contain this search's
    // lead.
    targetLastSeen = at;
    // With an error of 8 and a shrink of 0.7 the miss goes 8, 5.6, 3.92 as shots are fired.
    const float error =
        difficulty.aimError * std::pow(difficulty.aimErrorShrink, static_cast<float>(shotsAtTarget));
    if (error > 0.0f) {
        const float angle = glm::radians(Random::Range(0.0f, 360.0f));
        point += glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * error;
    }
    return point;
}

void Robot::StopMoveVec() {
    moveVec = {0.0f, 0.0f, 0.0f};
}
