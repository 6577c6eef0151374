#pragma once

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/terrain/TerrainChanges.h"
#include "platform/terrain/TerrainData.h"

class SceneObject;
class World;

// The terrain's heightfield: it reads the terrain data's own height array, so a write is seen
// by the next query at once. Its height bounds are the whole height range, which the data never
// leaves. After a write only the contacts over the written rectangle are refreshed and the
// bodies there woken. Uses the object's Terrain data when
// `terrainData` is left empty.
class TerrainCollider final : public Cloneable<TerrainCollider, Collider> {
public:
    TerrainCollider() = default;
    // A copy reads the same data but keeps its own record of changes.
    TerrainCollider(const TerrainCollider& other) : Cloneable(other), terrainData(other.terrainData) {}

    std::shared_ptr<TerrainData> terrainData;

    // A scene object with a Terrain and a TerrainCollider over `data`, at the world origin.
    static SceneObject* CreateTerrainObject(World& world, std::shared_ptr<TerrainData> data,
                                            const std::string& name = "Terrain");

    Shape CreateShape(const glm::vec3& scale, bool onMovingBody) const override;
    ShapeKey ShapeKeyOf(const glm::vec3& scale) const override;
    bool HasShape() const override;

    // The data the shape reads (this collider's, or its object's Terrain's).
    std::shared_ptr<TerrainData> data() const;

private:
    friend class PhysicsScene;

    // The data the current shape was built over.
    mutable const TerrainData* builtData_ = nullptr;
    std::shared_ptr<TerrainChanges> changes_;
};
