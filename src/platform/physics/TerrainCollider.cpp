#include "platform/physics/TerrainCollider.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/TerrainShape.h"
#include "platform/terrain/Terrain.h"

SceneObject* TerrainCollider::CreateTerrainObject(World& world, std::shared_ptr<TerrainData> data,
                                                  const std::string& name) {
    SceneObject* object = world.CreateObject(name);
    object->AddComponent<Terrain>()->terrainData = data;
    object->AddComponent<TerrainCollider>()->terrainData = std::move(data);
    return object;
}

std::shared_ptr<TerrainData> TerrainCollider::data() const {
    if (terrainData)
        return terrainData;
    if (auto* terrain = GetComponent<Terrain>())
        return terrain->terrainData;
    return nullptr;
}

bool TerrainCollider::HasShape() const {
    return data() != nullptr;
}

Collider::Shape TerrainCollider::CreateShape(const glm::vec3&, bool) const {
    std::shared_ptr<TerrainData> d = data();
    glm::vec3 size = d->size();
    builtData_ = d.get();
    // The data keeps every height in [0, 1], so those bounds hold through any crater.
    auto shape = std::make_unique<TerrainShape>(*d);
    // Bullet centres the field on its bounds: the middle of the height range sits at the origin.
    return {std::move(shape), glm::vec3(size.x * 0.5f, 0.5f * size.y, size.z * 0.5f)};
}

Collider::ShapeKey TerrainCollider::ShapeKeyOf(const glm::vec3&) const {
    std::shared_ptr<TerrainData> d = data();
    glm::vec3 size = d->size();
    return ShapeKey{static_cast<float>(d->heightmapResolution()), size.x, size.y, size.z};
}
