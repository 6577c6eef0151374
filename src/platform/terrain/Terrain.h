#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/terrain/TerrainData.h"

// A heightmap terrain standing at its object's world position (no rotation or scale);
// it spans size.x along +x and size.z along +z from there. Copies share the data.
class Terrain : public Cloneable<Terrain> {
public:
    std::shared_ptr<TerrainData> terrainData;

    // The surface height under `worldPosition` (its y is ignored), in world units above the
    // terrain's base; points off the terrain read the nearest edge.
    float SampleHeight(const glm::vec3& worldPosition) const;
    glm::vec3 GetPosition() const;

    // The first active terrain of the current world, or null.
    static Terrain* activeTerrain();
    static std::vector<Terrain*> activeTerrains();
};
