/*
 * Shared ground for the physics tests: a world with its simulation, helpers that advance it by its
 * own fixed time step, and builders for simple boxes and terrain. A ContactLog added to an object
 * keeps its contact and trigger callbacks in the order they arrive, for tests to read after
 * stepping.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/terrain/Terrain.h"

// Counts the contacts its object is told of.
class ContactLog : public Cloneable<ContactLog> {
public:
    std::vector<Collision> collisions;
    // Holds addresses, not copies, so an entry may be followed only while its collider exists.
    std::vector<Collider*> triggers;
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
};

// A headless world with physics, stepped in whole fixed steps.
class PhysicsWorld {
public:
    World world;
    // Declared after world because it is built from it; it is also destroyed first.
    Physics physics{world};

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(world.clock().fixedDeltaTime);
    }
    // Rounds to the nearest step, since the cast alone would turn 149.9999 into 149.
    void Seconds(float s) { Steps(static_cast<int>(s / world.clock().fixedDeltaTime + 0.5f)); }

    SceneObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size, float mass = 0.0f) {
        SceneObject* o = world.CreateObject(name);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>()->size = size;
        // Zero mass means no Rigidbody: a standing collider.
        if (mass > 0.0f)
            o->AddComponent<Rigidbody>()->mass = mass;
        return o;
    }

    // A flat terrain of resolution r at normalised height `level`, placed at `origin`.
    SceneObject* Ground(glm::vec3 origin, int r, glm::vec3 size, float level) {
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(r);
        data->SetSize(size);
        data->SetHeights(0, 0, Grid<float>(r, r, level));
        SceneObject* o = TerrainCollider::CreateTerrainObject(world, data);
        o->transform().SetPosition(origin);
        o->layer = Layers::Terrain;
        return o;
    }
};
