#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "net/Messages.h"

// Between the terrain's normalised heights (0 to 1 of the height range, row-major, row along z)
// and the wire's centimetre samples. Heights outside [0, 1] are clamped, as the terrain stores them;
// a shape the wire cannot carry throws std::invalid_argument.
namespace net {

// `heights` holds resolution × resolution normalised samples; `size` is the tile in world units.
Heightmap HeightmapFromNormalised(std::span<const float> heights, int resolution, const glm::vec3& size);
// Back to normalised heights over the height range size.y.
std::vector<float> NormalisedHeights(const Heightmap& heightmap);
// A changed rectangle: `heights` holds its height × width normalised samples, row-major.
CraterPatch PatchFromNormalised(int column, int row, int width, int height, std::span<const float> heights,
                                float heightRange);
std::vector<float> NormalisedHeights(const CraterPatch& patch, float heightRange);

}  // namespace net
