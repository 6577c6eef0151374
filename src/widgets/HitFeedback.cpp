/*
 * Turns each reported strike on a car into one of two timed marks. Start subscribes OnStruck to
 * the cars' shared event and hides both marks; OnStruck picks the mark by who shot and who was
 * hit, shows it and sets its countdown, and Update runs the countdowns and hides the marks again.
 */
#include "widgets/HitFeedback.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/Car.h"

float HitFeedback::BearingFromView(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& from) {
    const glm::vec2 ahead{forward.x, forward.z};
    const glm::vec2 to{from.x - eye.x, from.z - eye.z};
    if (glm::length(ahead) < 1e-5f || glm::length(to) < 1e-5f)
        return 0.0f;
    // Yaw +90 faces +x: clockwise from above is from +z towards +x.
    const float a = std::atan2(ahead.x, ahead.y);
    const float b = std::atan2(to.x, to.y);
    // Both angles lie within -180 to 180, so their difference can leave that range: looking at 170
    // with the blow from -170 gives -340, which wraps to 20, slightly to the right.
    float degrees = glm::degrees(b - a);
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees <= -180.0f)
        degrees += 360.0f;
    return degrees;
}

glm::vec2 HitFeedback::RingPosition(float bearing) const {
    const float r = glm::radians(bearing);
    // Sine goes to x and cosine to y, so bearing 0 sits at the top of the ring and 90 at its
    // right.
    return {std::sin(r) * ringRadius, std::cos(r) * ringRadius};
}

void HitFeedback::Start() {
    Car::onStruck.AddListener(this, &HitFeedback::OnStruck);
    if (hitMarker)
        hitMarker->gameObject().SetActive(false);
    if (damageMark)
        damageMark->gameObject().SetActive(false);
}

void HitFeedback::OnStruck(Car* victim, int shooterSeat, glm::vec3 from) {
    if (shooterSeat == Car::kPlayerSeat && victim->seat != Car::kPlayerSeat && hitMarker) {
        hitLeft_ = kHitMarkerSeconds;
        hitMarker->gameObject().SetActive(true);
    }
    const Camera* camera = Camera::main();
    if (victim->seat == Car::kPlayerSeat && damageMark && camera) {
        const Transform& view = camera->transform();
        // Placed once for each blow: the mark does not follow when the camera turns afterwards.
        damageMark->anchoredPosition = RingPosition(BearingFromView(view.position(), view.forward(), from));
        damageLeft_ = kDamageMarkSeconds;
        damageMark->gameObject().SetActive(true);
    }
}

void HitFeedback::Update() {
    const float dt = Time::deltaTime();
    if (hitLeft_ > 0.0f && (hitLeft_ -= dt) <= 0.0f && hitMarker)
        hitMarker->gameObject().SetActive(false);
    if (damageLeft_ > 0.0f && (damageLeft_ -= dt) <= 0.0f && damageMark)
        damageMark->gameObject().SetActive(false);
}
