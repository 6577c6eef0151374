#include "widgets/ChaseCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Layers.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/terrain/Terrain.h"

void ChaseCamera::Start() {
    distance_ = glm::length(eye - focus);
    rise_ = 0.0f;
    Update();
}

float ChaseCamera::GroundUnder(const Terrain* ground, const glm::vec3& at) const {
    if (!ground || !ground->terrainData)
        return -std::numeric_limits<float>::infinity();
    // The near plane spans about a unit: the ground beside the eye counts as well as under it.
    float highest = -std::numeric_limits<float>::infinity();
    for (const glm::vec3 offset : {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0),
                                   glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)})
        highest = std::max(highest, ground->SampleHeight(at + offset) + ground->GetPosition().y);
    return highest;
}

void ChaseCamera::Update() {
    const Transform* vehicle = transform().parent();
    if (!vehicle)
        return;
    const glm::vec3 from = vehicle->TransformPoint(focus);
    const glm::vec3 out = vehicle->TransformDirection(glm::normalize(eye - focus));
    const float full = glm::length(eye - focus);

    // Pull in: the eye stays short of the ground between it and the focus.
    float distance = full;
    RaycastHit hit;
    if (Physics::instance() && Physics::Raycast(from, out, hit, full + clearance, Layers::Mask({"Terrain"})))
        distance = std::clamp(hit.distance - clearance, closest, full);
    // Rise: the eye stays above the ground under it.
    const Terrain* ground = Terrain::activeTerrain();
    const glm::vec3 at = from + out * distance;
    const float rise = std::max(0.0f, GroundUnder(ground, at) + clearance - at.y);

    // Closer and higher at once; back out smoothly.
    const float k = 1.0f - std::exp(-letOut * Time::deltaTime());
    distance_ = distance < distance_ ? distance : distance_ + (distance - distance_) * k;
    rise_ = rise > rise_ ? rise : rise_ + (rise - rise_) * k;
    Place(distance_, rise_);
}

void ChaseCamera::Place(float distance, float rise) {
    const Transform& vehicle = *transform().parent();
    const glm::vec3 from = vehicle.TransformPoint(focus);
    glm::vec3 at = from + vehicle.TransformDirection(glm::normalize(eye - focus)) * distance;
    at.y += rise;
    // Smoothing out may lag behind a rising ground: never below it.
    at.y = std::max(at.y, GroundUnder(Terrain::activeTerrain(), at) + clearance);
    transform().SetPosition(at);
    transform().SetRotation(MathUtil::LookRotation(from - at));
}
