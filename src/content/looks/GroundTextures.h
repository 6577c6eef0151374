#pragma once

#include <memory>

#include "platform/render/Texture2D.h"
#include "platform/terrain/TerrainLayer.h"

// The ground textures of the maps, painted in code once per process and seamless when tiled.
namespace GroundTextures {

enum Map { kGrass = 0, kDesert = 1, kSnow = 2, kMapCount = 3 };

// The texture of map `map` (0 grass, 1 desert, 2 snow); numbers past the last wrap around.
std::shared_ptr<Texture2D> ForMap(int map);
// The texture a terrain layer shows, by its texture id: what the renderer asks for.
std::shared_ptr<Texture2D> ForLayer(const TerrainLayer& layer);

}  // namespace GroundTextures
