#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Car;
class RectTransform;
class Text;

// What a player reads at a glance in the middle of the screen: a hit marker for a moment when
// the player's shell strikes another vehicle, and a mark on a ring around the middle that points
// where the blow came from when the player's vehicle is struck.
class HitFeedback : public Cloneable<HitFeedback> {
public:
    Ref<RectTransform> hitMarker;
    // The ring drawn around the crosshair while a blow is shown, the mark on it that points
    // towards the blow, and the mark's arrow.
    Ref<RectTransform> damageMark;
    Ref<RectTransform> damagePointer;
    Ref<Text> damageGlyph;
    // The crosshairs the ring centres on, whichever is shown (the screen's middle without one).
    std::vector<Ref<RectTransform>> crosshairs;
    // Distance of the pointing mark from the ring's centre, in canvas units.
    float ringRadius = 150.0f;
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
    void CentreOnCrosshair();

    float hitLeft_ = 0.0f;
    float damageLeft_ = 0.0f;
};
