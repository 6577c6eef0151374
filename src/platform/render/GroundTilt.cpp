/*
 * Works out how far the ground leans under an object and eases the shown tilt towards it, leaving
 * the object's own transform alone. Update asks GroundTurn for the target, which samples the
 * terrain through TurnOn only when something the last answer came from has changed. Apply and
 * ShownPoint then use the eased tilt, so what is drawn may lag behind the ground for a moment.
 */
#include "platform/render/GroundTilt.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

glm::mat4 GroundTilt::Apply(const glm::mat4& model) const {
    const glm::vec3 pivot = transform().position();
    return glm::translate(glm::mat4(1.0f), pivot) * glm::mat4_cast(tilt) *
           glm::translate(glm::mat4(1.0f), -pivot) * model;
}

glm::vec3 GroundTilt::ShownPoint(const glm::vec3& point) const {
    const glm::vec3 pivot = transform().position();
    return pivot + tilt * (point - pivot);
}

const Terrain* GroundTilt::Ground() const {
    if (!ground_ || !ground_->enabled || !ground_->terrainData)
        ground_ = Terrain::activeTerrain();
    return ground_.Get();
}

glm::quat GroundTilt::GroundTurn() const {
    const Terrain* terrain = Ground();
    if (!terrain || !terrain->terrainData)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const std::shared_ptr<TerrainData>& data = terrain->terrainData;
    // Comparing owners both ways tells whether the weak pointer and the live data share one
    // control block, so new data at an old address is not taken for the old.
    if (last_ && last_->terrain == terrain && !last_->data.owner_before(data) &&
        !data.owner_before(last_->data) && last_->dataVersion == data->version() &&
        last_->halfFootprint == halfFootprint && last_->maxAngle == maxAngle &&
        !transform().ChangedSince(last_->stamp) && !terrain->transform().ChangedSince(last_->stamp))
        return last_->turn;
    const std::uint64_t stamp = Transform::lastStamp();
    const glm::quat turn = TurnOn(*terrain);
    last_ = Reading{terrain, data, data->version(), stamp, halfFootprint, maxAngle, turn};
    return turn;
}

glm::quat GroundTilt::TurnOn(const Terrain& terrain) const {
    const Transform& t = transform();
    // Level axes along the object's heading, whatever it shows now.
    glm::vec3 ahead = t.forward();
    // An object pointing almost straight up or down has no heading left once flattened;
    // normalising it would divide by nearly zero, so +z stands in.
    ahead.y = 0.0f;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
    const glm::vec3 side(ahead.z, 0.0f, -ahead.x);
    const glm::vec3 p = t.position();
    auto height = [&](glm::vec3 at) { return terrain.SampleHeight(at); };
    // With a half length of 1.5 the samples lie 3 apart, so a rise of 0.3 gives a slope of 0.1.
    const float dz = height(p + ahead * halfFootprint.y) - height(p - ahead * halfFootprint.y);
    const float dx = height(p + side * halfFootprint.x) - height(p - side * halfFootprint.x);
    const glm::vec3 along = ahead * (2.0f * halfFootprint.y) + glm::vec3(0, dz, 0);
    const glm::vec3 across = side * (2.0f * halfFootprint.x) + glm::vec3(0, dx, 0);
    glm::vec3 normal = glm::normalize(glm::cross(along, across));
    // The division by normal.y below needs an upward normal.
    if (normal.y < 0.0f)
        normal = -normal;
    if (std::acos(std::clamp(normal.y, -1.0f, 1.0f)) < 1e-4f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The shown frame: up along the ground's normal, forward the heading lifted onto the ground
    // (so seen from above it still points where the vehicle heads). The shortest turn from up to
    // the normal would also swing a vehicle on a slope across its heading aside.
    const glm::vec3 shownAhead =
        glm::normalize(ahead + glm::vec3(0.0f, -glm::dot(ahead, normal) / normal.y, 0.0f));
    const glm::mat3 shown(glm::cross(normal, shownAhead), normal, shownAhead);
    const glm::mat3 upright(side, glm::vec3(0, 1, 0), ahead);
    // Both matrices hold side, up and ahead as columns, and the transpose undoes the upright one,
    // so the product carries the level frame onto the shown frame.
    glm::quat turn = glm::normalize(glm::quat_cast(shown * glm::transpose(upright)));
    // A quaternion and its negative are the same rotation; a positive w makes the angle below the
    // short way round.
    if (turn.w < 0.0f)
        turn = -turn;
    const float angle = glm::angle(turn);
    const float limit = glm::radians(maxAngle);
    if (angle <= limit)
        return turn;
    // A turn of 45 degrees under a limit of 30 is taken 30/45 of the way.
    return glm::normalize(glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), turn, limit / angle));
}

void GroundTilt::Start() {
    tilt = GroundTurn();
}

void GroundTilt::Update() {
    // Exponential easing does not depend on the frame rate: at follow 10, a step of 0.1 s covers
    // about 63% of the gap, as do two of 0.05 s.
    const float k = 1.0f - std::exp(-follow * Time::deltaTime());
    tilt = glm::normalize(glm::slerp(tilt, GroundTurn(), k));
}
