/*
 * Measures, on each fixed step, how many loose bodies exist and how long living vehicles spend
 * below the terrain. Watch finds the terrain, updates the debris peak, then compares each
 * vehicle's lowest collider point with the ground height at its position. Collider outlines are
 * cached per vehicle, so the usual check needs only the current transform, and FixedStep adds up
 * the time the watching itself takes.
 */
#include "GroundWatch.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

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

// Only x and z are tested, edges included; height plays no part.
bool OverTile(const Terrain& terrain, const glm::vec3& p) {
    const glm::vec3 local = p - terrain.GetPosition();
    const glm::vec3 size = terrain.terrainData->size();
    return local.x >= 0.0f && local.x <= size.x && local.z >= 0.0f && local.z <= size.z;
}

// The objects that carry a vehicle, shell, explosion or crate, sorted: a body on any other object
// with no parent is a part thrown off a wreck.
template <class... Kinds>
std::vector<const SceneObject*> ObjectsCarrying(const World& world) {
    std::vector<const SceneObject*> objects;
    (
        [&] {
            for (const Kinds* k : world.FindObjectsOfType<Kinds>())
                objects.push_back(&k->gameObject());
        }(),
        ...);
    // Watch looks objects up by binary search, which needs this order. An object carrying two of
    // the kinds appears twice, which does no harm there.
    std::sort(objects.begin(), objects.end());
    return objects;
}

}  // namespace

// Works through the full transform, so it also holds for a vehicle with a parent. Without sphere
// or box colliders it falls back to the vehicle's own height.
float GroundWatch::LowestPoint(const Car& car) {
    const Transform& t = car.transform();
    float lowest = std::numeric_limits<float>::infinity();
    for (const SphereCollider* s : car.gameObject().GetComponents<SphereCollider>())
        lowest = std::min(lowest, t.TransformPoint(s->center).y - s->radius * t.localScale().y);
    for (const BoxCollider* b : car.gameObject().GetComponents<BoxCollider>()) {
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner choose the signs of x, y and z: corner 5 (binary 101) gives
            // (1, -1, 1).
            const glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            lowest = std::min(lowest, t.TransformPoint(b->center + sign * b->size * 0.5f).y);
        }
    }
    return lowest == std::numeric_limits<float>::infinity() ? t.position().y : lowest;
}

// Each entry holds a local point in xyz and a radius in w; box corners are points of radius 0, so
// both shapes share one formula later.
std::vector<glm::vec4> GroundWatch::Outline(const Car& car) {
    std::vector<glm::vec4> outline;
    for (const SphereCollider* s : car.gameObject().GetComponents<SphereCollider>())
        outline.emplace_back(s->center, s->radius);
    for (const BoxCollider* b : car.gameObject().GetComponents<BoxCollider>()) {
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            outline.emplace_back(b->center + sign * b->size * 0.5f, 0.0f);
        }
    }
    return outline;
}

// Uses local position, rotation and scale as if they were world values, which is right only for a
// transform without a parent.
float GroundWatch::LowestPoint(const Transform& t, const std::vector<glm::vec4>& outline) {
    if (outline.empty())
        return t.position().y;
    const glm::vec3 scale = t.localScale();
    // World y of a turned, scaled local point: the y row of the turn against the scaled point.
    const glm::mat3 turn = glm::mat3_cast(t.localRotation());
    // glm matrices are indexed column first, so these three elements form the y row. Unturned at
    // scale 2, a sphere centred at height 1 with radius 0.5 has its lowest point at 2 - 1 = 1
    // above the origin.
    const glm::vec3 yRow = glm::vec3(turn[0][1], turn[1][1], turn[2][1]) * scale;
    float lowest = std::numeric_limits<float>::infinity();
    for (const glm::vec4& p : outline)
        lowest = std::min(lowest, glm::dot(yRow, glm::vec3(p)) - p.w * scale.y);
    return t.localPosition().y + lowest;
}

const std::vector<glm::vec4>& GroundWatch::CachedOutline(const Car& car) {
    Bound& bound = bounds_[&car];
    // The map is keyed by address, which a new vehicle may reuse after an old one is gone; the
    // handle check catches that as well as a fresh entry. An outline is not rebuilt if the
    // colliders of the same vehicle change later.
    if (bound.car.Get() != &car) {
        bound.car = const_cast<Car*>(&car);
        bound.outline = Outline(car);
    }
    return bound.outline;
}

void GroundWatch::FixedStep(World& world, float dt) {
    const auto start = std::chrono::steady_clock::now();
    Watch(world, dt);
    seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void GroundWatch::Watch(World& world, float dt) {
    // The terrain is looked up again once the held one is gone or has lost its data. With none
    // active, the whole step is skipped, debris count included.
    if (!terrain_ || !terrain_->terrainData)
        terrain_ = Terrain::activeTerrain();
    const Terrain* terrain = terrain_.Get();
    if (!terrain)
        return;
    const std::vector<const SceneObject*> kept = ObjectsCarrying<Car, Bomb, Explosion, Gift>(world);
    int debris = 0;
    for (const Rigidbody* body : world.FindObjectsOfType<Rigidbody>()) {
        const SceneObject& o = body->gameObject();
        if (!o.transform().parent() && !std::binary_search(kept.begin(), kept.end(), &o))
            ++debris;
    }
    // Keeps the largest number present in a single step, not a running total.
    mostDebris_ = std::max(mostDebris_, debris);

    for (const Car* car : world.FindObjectsOfType<Car>()) {
        if (!car->IsAlive() || !car->GetComponent<Rigidbody>())
            continue;
        const Transform& t = car->transform();
        const glm::vec3 p = t.position();
        if (!OverTile(*terrain, p))
            continue;
        // The cached outline works in local values, so a parented vehicle takes the slower full
        // transform.
        const float lowest = t.parent() ? LowestPoint(*car) : LowestPoint(t, CachedOutline(*car));
        // Time is added per vehicle: three below ground during one 0.02 s step add 0.06. The
        // ground is sampled under the vehicle's position, not under its lowest point.
        if (terrain->SampleHeight(p) - lowest > kTolerance)
            belowGroundSeconds_ += dt;
    }
    // Drops the outlines of destroyed vehicles, so the cache does not grow as vehicles come and
    // go.
    std::erase_if(bounds_, [](const auto& entry) { return !entry.second.car; });
}
