/*
 * Maps world positions onto the terrain data and finds the current world's usable terrains,
 * meaning enabled and with data set.
 */
#include "platform/terrain/Terrain.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

// Needs terrainData to be set. With size.x 100, a point 25 units along x samples u = 0.25. Add
// GetPosition().y to the result for a world height.
float Terrain::SampleHeight(const glm::vec3& worldPosition) const {
    glm::vec3 local = worldPosition - GetPosition();
    glm::vec3 size = terrainData->size();
    return terrainData->GetInterpolatedHeight(local.x / size.x, local.z / size.z);
}

glm::vec3 Terrain::GetPosition() const {
    return transform().position();
}

Terrain* Terrain::activeTerrain() {
    if (!World::HasCurrent())
        return nullptr;
    for (Terrain* t : World::Current().FindObjectsOfType<Terrain>())
        if (t->enabled && t->terrainData)
            return t;
    return nullptr;
}

std::vector<Terrain*> Terrain::activeTerrains() {
    std::vector<Terrain*> out;
    if (!World::HasCurrent())
        return out;
    for (Terrain* t : World::Current().FindObjectsOfType<Terrain>())
        if (t->enabled && t->terrainData)
            out.push_back(t);
    return out;
}
