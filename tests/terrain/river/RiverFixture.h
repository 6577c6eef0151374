#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/terrain/Terrain.h"
#include "terrain/River.h"

// Reaches the river's private steps.
struct RiverAccess {
    static bool Inside(const River& river, const glm::vec3& p, const std::vector<glm::vec3>& polygon) {
        return river.isPointInPolygon(p, polygon);
    }
};

// A river on an object with a flat terrain of `kResolution` samples at height 0.5.
class RiverFixture : public ::testing::Test {
protected:
    static constexpr int kResolution = 16;

    RiverFixture() {
        object = world.CreateObject("River");
        river = object->AddComponent<River>();
        data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(kResolution);
        // One world unit a sample, so sample indices are world coordinates.
        data->SetSize(glm::vec3(kResolution - 1, 1.0f, kResolution - 1));
        data->SetHeights(0, 0, Grid<float>(kResolution, kResolution, 0.5f));
        data->SetAlphamapResolution(kResolution);
        object->AddComponent<Terrain>()->terrainData = data;
    }

    void SetPath(const std::vector<glm::vec3>& points) {
        river->BeginDrawPath();
        for (const glm::vec3& p : points)
            river->RecordCurrentPoint(p);
        river->EndDrawPath();
    }

    std::vector<SceneObject*> RiverObjects() const {
        std::vector<SceneObject*> out;
        for (Transform* child : object->transform().children()) {
            if (child->gameObject().name == "RiverObject")
                out.push_back(&child->gameObject());
        }
        return out;
    }

    // The river mesh of the newest river object, vertices in world space.
    std::vector<glm::vec3> WorldVertices() const {
        SceneObject* riverObject = RiverObjects().back();
        std::vector<glm::vec3> out;
        for (const glm::vec3& v : riverObject->GetComponent<MeshFilter>()->sharedMesh->vertices()) {
            out.push_back(riverObject->transform().TransformPoint(v));
        }
        return out;
    }

    World world;
    SceneObject* object = nullptr;
    River* river = nullptr;
    std::shared_ptr<TerrainData> data;
};
