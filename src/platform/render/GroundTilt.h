#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Terrain;
class TerrainData;

// Draws everything under its object turned to lie along the terrain beneath it, about the
// object's position, while the object itself keeps its pose: a vehicle whose body stays upright
// for the physics and the controls still shows itself following a slope instead of half-buried
// in it. The slope is read from the terrain's heights at the footprint's four edges.
class GroundTilt : public Cloneable<GroundTilt> {
public:
    // Half the footprint across (x) and along (z), in the object's frame.
    glm::vec2 halfFootprint{1.0f, 1.5f};
    // Steeper ground shows at most this much tilt (degrees).
    float maxAngle = 30.0f;
    // How fast the shown tilt follows the ground (per second).
    float follow = 10.0f;

    // The turn applied to what is drawn, in world space (identity on level ground).
    glm::quat tilt{1.0f, 0.0f, 0.0f, 0.0f};
    // The placement of something drawn at `model` under this object.
    glm::mat4 Apply(const glm::mat4& model) const;
    // Where a point or a direction under this object is drawn.
    glm::vec3 ShownPoint(const glm::vec3& point) const;
    glm::vec3 ShownDirection(const glm::vec3& direction) const { return tilt * direction; }

    // The turn that lays the object's up axis along the terrain under it now, keeping its
    // heading seen from above (what it shows leans, never swings aside), or identity with no
    // terrain.
    glm::quat GroundTurn() const;

    void Start() override;
    void Update() override;

private:
    // The terrain found last: looking it up walks every component of the world, and this runs
    // for every vehicle in every frame.
    const Terrain* Ground() const;
    glm::quat TurnOn(const Terrain& terrain) const;
    mutable Ref<Terrain> ground_;
    // The last turn worked out and what it came from: a vehicle standing still on unchanged
    // ground keeps it without sampling the terrain again.
    struct Reading {
        const Terrain* terrain = nullptr;
        std::weak_ptr<const TerrainData> data;
        unsigned dataVersion = 0;
        std::uint64_t stamp = 0;
        glm::vec2 halfFootprint{0.0f};
        float maxAngle = 0.0f;
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    };
    mutable std::optional<Reading> last_;
};
