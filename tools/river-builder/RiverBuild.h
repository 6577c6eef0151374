#pragma once

#include <memory>
#include <optional>
#include <string>

#include "BuilderOptions.h"
#include "ObjWriter.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Grid.h"

// Everything one run produces, still in memory.
struct RiverBuildResult {
    ObjMesh river;  // world space
    std::shared_ptr<Material> material;
    Grid<float> heights;  // the carved terrain, [row][column]
    Texture2D preview;
};

// Reads the inputs, builds the preview grid, the river and the carving on a terrain made from
// the height texture (one world unit per sample, at the origin). Null with `error` on bad input.
std::optional<RiverBuildResult> BuildRiver(const BuilderOptions& options, std::string& error);
