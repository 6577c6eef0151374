/*
 * Builds a world with one flat terrain of a chosen resolution, level, size and position, and gives
 * tests short ways to reach its data.
 */
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

// A world holding one terrain of R × R samples, flat at normalised level `level`.
struct TerrainFixture {
    World world;
    Terrain* terrain = nullptr;

    explicit TerrainFixture(int resolution, float level = 0.4f, glm::vec3 size = {200.0f, 50.0f, 200.0f},
                            glm::vec3 position = {0.0f, 0.0f, 0.0f}) {
        SceneObject* go = world.CreateObject("Terrain");
        go->transform().SetPosition(position);
        terrain = go->AddComponent<Terrain>();
        terrain->terrainData = std::make_shared<TerrainData>();
        // The resolution comes before the heights, whose grid has to fit it. At the default size,
        // level 0.4 means 0.4 × 50 = 20 units.
        data().SetHeightmapResolution(resolution);
        data().SetSize(size);
        data().SetHeights(0, 0, Grid<float>(resolution, resolution, level));
    }

    TerrainData& data() { return *terrain->terrainData; }
    int resolution() { return data().heightmapResolution(); }
    Grid<float> Heights() { return data().GetHeights(0, 0, resolution(), resolution()); }
};
