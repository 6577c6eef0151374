#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "BuildLimits.h"
#include "BuilderOptions.h"
#include "ObjWriter.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Grid.h"

// What a run reads: the height texture and the points (world "x y z", or screen "x y").
struct RiverInputs {
    std::shared_ptr<Texture2D> height;
    std::vector<glm::vec3> points;
    bool screenPoints = false;
};

// Everything one run produces, still in memory.
struct RiverBuildResult {
    ObjMesh river;  // world space
    std::shared_ptr<Material> material;
    Grid<float> heights;  // the carved terrain, [row][column]
    Texture2D preview;
};

// Reads the files the options name, within the limits. Null with `error` on bad input.
std::optional<RiverInputs> ReadRiverInputs(const BuilderOptions& options, const BuildLimits& limits,
                                           std::string& error);

// Builds the preview grid, the river and the carving. One mapping serves all three: the height
// texture spans the preview grid's extent (xSize × offset.x by ySize × offset.y world units
// from the origin), and the carved terrain covers that same extent with one sample per
// texture pixel along its longer side. Null with `error` on bad input or beyond the limits.
std::optional<RiverBuildResult> BuildRiver(const BuilderOptions& options, const RiverInputs& inputs,
                                           const BuildLimits& limits, std::string& error);

// Every file name EncodeRiverOutputs can give.
std::vector<std::string> RiverOutputNames();

// The files of the output folder by name: river.obj, river.mtl (with a material), heightmap.png
// and preview.png. Empty with `error` set when one cannot be encoded.
std::map<std::string, std::string> EncodeRiverOutputs(const RiverBuildResult& result, std::string& error);
