/*
 * Flies an aircraft around an aim point, either on its own or as a copy of another plane. Steering
 * itself, it picks aims and drops props on timers and flies once per frame. Otherwise Follow
 * supplies the state, and Update flies it on in fixed steps. Both ways share Move and then Turn,
 * whose order and step length shape the path.
 */
#include "vehicles/Plane.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

void Plane::Start() {
    speed = 20.0f;
    high = transform().position().y;
    if (!steersItself)
        return;
    InvokeRepeating("ChangeAim", 0.0f, 10.0f, &Plane::ChangeAim);
    StartCoroutine(Airdrop());
}

void Plane::Update() {
    if (steersItself) {
        Move(Time::deltaTime());
        Turn(Time::deltaTime());
        return;
    }
    // Its turn depends on the length of a frame: flown in the frames of the plane it follows.
    for (unflown_ += Time::deltaTime(); unflown_ >= kFollowStep; unflown_ -= kFollowStep) {
        // Whole steps are flown and the rest is kept: 0.02 s gives two steps of 1/120 s and leaves
        // about 0.0033 s. Time handed to Follow is caught up here as well.
        Move(kFollowStep);
        Turn(kFollowStep);
    }
}

void Plane::Move(float dt) {
    transform().Translate(transform().forward() * dt * speed, Space::World);
}

void Plane::Turn(float dt) {
    glm::vec3 p = transform().position();
    glm::vec3 d(aim.x - p.x, 0.0f, aim.z - p.z);
    float length = glm::length(d);
    // Measured from +x rather than +z: the plane flies across the line to its aim and circles it.
    float angle = length < 1e-15f ? 0.0f : std::acos(std::clamp(d.x / length, -1.0f, 1.0f)) * 57.29578f;
    // The arccosine gives no side, so the cross product supplies it: an aim straight along +z
    // gives 90 with sign -1, a yaw of -90.
    float sign = glm::dot(glm::vec3(0, 1, 0), glm::cross(glm::vec3(1, 0, 0), d)) >= 0.0f ? 1.0f : -1.0f;
    glm::quat target = MathUtil::Euler(0.0f, angle * sign, 0.0f);
    // A 1/120 s step covers about a sixth of the way; from 0.05 s up the plane snaps to the
    // target.
    float t = std::clamp(dt * 20.0f, 0.0f, 1.0f);
    glm::quat from = transform().rotation();
    if (glm::dot(from, target) < 0.0f)
        target = -target;  // the short way round
    transform().SetRotation(glm::normalize(from * (1.0f - t) + target * t));
}

void Plane::Follow(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& aimAt,
                   float secondsAgo) {
    transform().SetPosition(position);
    // A velocity near zero has no direction, so the old speed and heading stay.
    if (glm::length(velocity) > 1e-5f) {
        speed = glm::length(velocity);
        transform().SetRotation(MathUtil::LookRotation(velocity));
    }
    high = position.y;
    aim = aimAt;
    // Replaces any leftover time, which belonged to the old position.
    unflown_ = secondsAgo;
}

void Plane::ChangeAim() {
    float r1 = Random::Range(0.0f, 200.0f);
    float r2 = Random::Range(0.0f, 200.0f);
    aim = glm::vec3(r1, high, r2);
    onNewAim.Invoke(this);
}

Routine Plane::Airdrop() {
    while (true) {
        // Waiting comes first, so the loop cannot spin when there are no props. The upper bound is
        // excluded.
        co_await WaitForSeconds{static_cast<float>(Random::Range(10, 40))};
        // A plane with nothing to drop keeps flying.
        if (props.empty())
            continue;
        const int index = Random::Range(0, static_cast<int>(props.size()));
        const Ref<SceneObject>& prop = props[static_cast<std::size_t>(index)];
        if (prop)
            onDrop.Invoke(this, world().Instantiate(*prop, transform().position(), glm::quat(1, 0, 0, 0)),
                          index);
    }
}
