/*
 * Measures, at every fixed step, how long living vehicles spend under the terrain and how many
 * loose wreck parts exist at once. FixedStep finds the active terrain, walks over the rigid bodies
 * and sorts them into debris and vehicles. A vehicle's lowest collider point is compared with the
 * ground height at its position. Without a terrain, nothing is counted in that step.
 */
#include "GroundWatch.h"

#include <algorithm>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/terrain/Terrain.h"
#include "vehicles/Bomb.h"
#include "vehicles/Car.h"
#include "vehicles/Explosion.h"
#include "vehicles/Gift.h"

namespace {

// Compares x and z only, edges included, so a vehicle deep under the tile still counts as over it.
bool OverTile(const Terrain& terrain, const glm::vec3& p) {
    const glm::vec3 local = p - terrain.GetPosition();
    const glm::vec3 size = terrain.terrainData->size();
    return local.x >= 0.0f && local.x <= size.x && local.z >= 0.0f && local.z <= size.z;
}

// A body that is no vehicle, shell, explosion or crate: a part thrown off a wreck.
bool IsDebris(const Rigidbody& body) {
    const SceneObject& o = body.gameObject();
    return !o.transform().parent() && !o.GetComponent<Car>() && !o.GetComponent<Bomb>() &&
           !o.GetComponent<Explosion>() && !o.GetComponent<Gift>();
}

}  // namespace

float GroundWatch::LowestPoint(const Car& car) {
    const Transform& t = car.transform();
    float lowest = std::numeric_limits<float>::infinity();
    for (const SphereCollider* s : car.gameObject().GetComponents<SphereCollider>())
        lowest = std::min(lowest, t.TransformPoint(s->center).y - s->radius * t.localScale().y);
    for (const BoxCollider* b : car.gameObject().GetComponents<BoxCollider>()) {
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the corner number choose the signs: corner 5, binary 101, gives
            // (1, -1, 1).
            const glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            lowest = std::min(lowest, t.TransformPoint(b->center + sign * b->size * 0.5f).y);
        }
    }
    // A vehicle with neither kind of collider is measured by its own position.
    return lowest == std::numeric_limits<float>::infinity() ? t.position().y : lowest;
}

void GroundWatch::FixedStep(World& world, float dt) {
    if (!terrain_ || !terrain_->terrainData)
        terrain_ = Terrain::activeTerrain();
    const Terrain* terrain = terrain_.Get();
    if (!terrain)
        return;
    // One walk over the world: every vehicle and every piece of debris carries a rigid body.
    int debris = 0;
    for (const Rigidbody* body : world.FindObjectsOfType<Rigidbody>()) {
        if (IsDebris(*body)) {
            ++debris;
            continue;
        }
        const Car* car = body->GetComponent<Car>();
        if (!car || !car->IsAlive())
            continue;
        const glm::vec3 p = car->transform().position();
        // The time adds up per vehicle: two of them sunk for half a second count as one second.
        if (OverTile(*terrain, p) && terrain->SampleHeight(p) - LowestPoint(*car) > kTolerance)
            belowGroundSeconds_ += dt;
    }
    mostDebris_ = std::max(mostDebris_, debris);
}
