#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class Terrain;

// Keeps the camera on a vehicle's back, at `eye` in the vehicle's frame looking at `focus`,
// and clear of the ground: it pulls in towards the focus when a hill or a crater's wall comes
// between them, and rises when the ground under it climbs to within `clearance`. It closes in
// at once and lets out smoothly, so the view never goes under the ground.
class ChaseCamera : public Cloneable<ChaseCamera> {
public:
    // In the vehicle's frame (which stays upright).
    glm::vec3 eye{0.0f, 4.0f, -8.0f};
    glm::vec3 focus{0.0f, 1.86f, 0.0f};
    // Least height over the ground under the camera and least room before a wall between it and
    // the focus.
    float clearance = 1.0f;
    // The nearest the camera comes to the focus.
    float closest = 1.5f;
    // How fast it returns (per second) once the way is clear again.
    float letOut = 3.0f;

    void Start() override;
    void Update() override;

private:
    // Distance from the focus along the line to the eye, and rise above that line, as shown now.
    float distance_ = 0.0f;
    float rise_ = 0.0f;
    // The highest ground within a camera's breadth of `at`, in world y; very low with no terrain.
    float GroundUnder(const Terrain* ground, const glm::vec3& at) const;
    void Place(float distance, float rise);
};
