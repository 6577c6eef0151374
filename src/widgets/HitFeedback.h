#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Car;
class RectTransform;

// What a player reads at a glance in the middle of the screen: a hit marker for a moment when
// the player's shell strikes another vehicle, and a mark on a ring around the middle that points
// where the blow came from when the player's vehicle is struck.
class HitFeedback : public Cloneable<HitFeedback> {
public:
    Ref<RectTransform> hitMarker;
    Ref<RectTransform> damageMark;
    // Distance of the damage mark from the screen's middle, in canvas units.
    float ringRadius = 300.0f;
    static constexpr float kHitMarkerSeconds = 0.3f;
    static constexpr float kDamageMarkSeconds = 1.2f;

    // Degrees clockwise from straight ahead of the camera, seen from above, towards `from`.
    static float BearingFromView(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& from);
    // The mark's place on the ring for a bearing.
    glm::vec2 RingPosition(float bearing) const;

    void Start() override;
    void Update() override;

private:
    void OnStruck(Car* victim, int shooterSeat, glm::vec3 from);

    float hitLeft_ = 0.0f;
    float damageLeft_ = 0.0f;
};
