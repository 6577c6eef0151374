/*
 * Each frame, predicts the flight of a shot from the player's cannon and lays the dots along it on
 * the screen. Update chooses the vehicle, Predict steps the flight through the terrain, and the
 * resulting points are projected through the main camera. Nothing is carried over between frames,
 * so a change of aim or power shows at the next Update.
 */
#include "widgets/TrajectoryPreview.h"

#include <cstddef>

#include "platform/camera/Camera.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/Player.h"
#include "widgets/CoverClearance.h"
#include "widgets/PlayerVehicle.h"

// The first point is the origin itself, and each step adds one. From rest under a gravity of -10,
// the first step gives a speed of -0.2 and a drop of 0.004.
TrajectoryPreview::Path TrajectoryPreview::Predict(const glm::vec3& origin, const glm::vec3& velocity,
                                                   const glm::vec3& gravity, unsigned layerMask,
                                                   float maxSeconds) {
    Path path;
    path.points.push_back(origin);
    // The physics' own step: velocity first, then position, one fixed step at a time.
    const float dt = 0.02f;
    glm::vec3 at = origin;
    glm::vec3 v = velocity;
    for (float t = 0.0f; t < maxSeconds; t += dt) {
        v += gravity * dt;
        const glm::vec3 next = at + v * dt;
        const glm::vec3 step = next - at;
        const float length = glm::length(step);
        RaycastHit hit;
        // The ray covers just this step, so a hit lies between two neighbouring points. The length
        // check avoids dividing by zero when the shell doesn't move.
        if (length > 0.0f && Physics::Raycast(at, step / length, hit, length, layerMask)) {
            path.lands = true;
            path.landing = hit.point;
            path.points.push_back(hit.point);
            return path;
        }
        at = next;
        path.points.push_back(at);
    }
    return path;
}

void TrajectoryPreview::Hide() {
    for (const Ref<RectTransform>& dot : dots) {
        if (dot)
            dot->gameObject().SetActive(false);
    }
}

void TrajectoryPreview::Update() {
    const Player* me = PlayerVehicle(world());
    const Player* cannon = me && me->type == 0 && me->IsAlive() ? me : nullptr;
    const Camera* camera = Camera::main();
    // The test for an empty list also protects dots.front() and the division by n below.
    if (!cannon || !camera || !cannon->muzzle || dots.empty()) {
        Hide();
        return;
    }
    const Path path = Predict(cannon->MuzzlePosition(), cannon->GetGunShootFx() * cannon->GetPower(),
                              Physics::instance()->gravity(), Layers::Mask({"Terrain"}));
    const RectTransform* area =
        dots.front()->transform().parent()->gameObject().GetComponent<RectTransform>();
    const glm::vec2 size = area->rect().size();
    // Dots spread evenly along the path, the last one on the landing point.
    const std::size_t n = dots.size();
    for (std::size_t i = 0; i < n; ++i) {
        RectTransform* dot = dots[i].Get();
        // Multiplying before dividing keeps the spread even: with 101 points and 10 dots the
        // indices are 10, 20 and so on to 100. A short path may give several dots the same point.
        const std::size_t index = (path.points.size() - 1) * (i + 1) / n;
        const glm::vec3 v = camera->WorldToViewportPoint(path.points[index]);
        const bool landing = i + 1 == n;
        // Viewport coordinates run from 0 to 1, so 0.5 is taken off to measure from the centre:
        // 0.75 on a width of 800 gives 200.
        dot->anchoredPosition = {(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y};
        // The path may pass behind the banner; the landing point is marked at its edge.
        if (landing)
            CoverClearance::MoveBelow(*dot);
        // Tested after the move, so the landing dot is judged where it ends up. A point behind the
        // camera has a z of zero or less, and a path that never lands shows no landing dot.
        const bool shown = v.z > 0.0f && (path.lands || !landing) && !CoverClearance::Meets(*dot);
        dot->gameObject().SetActive(shown);
    }
}
