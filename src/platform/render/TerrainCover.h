#pragma once

#include <vector>

#include <glm/glm.hpp>

class TerrainData;

// Screen rows a terrain tile certainly covers, seen from an eye above it: a view ray that passes
// below a point of the ground has met the ground on the way. Land beyond the tile's edges can show
// only above those rows, so it is drawn with the rows below scissored off: a software rasteriser
// shades every pixel a triangle covers, even where the depth test then drops it.
namespace TerrainCover {

// For each of `strips` equal columns of a `width` × `height` picture, how many pixel rows from the
// bottom the tile (base corner at `origin`) covers across the whole strip. All zero where nothing is
// certain: the eye outside the tile or under its ground, a rolled view (its screen columns are not
// upright), a view looking up, or one whose rays turn back past the vertical.
std::vector<int> CoveredRows(const TerrainData& data, const glm::vec3& origin, const glm::mat4& view,
                             const glm::mat4& projection, const glm::vec3& eye, int width, int height,
                             int strips);

}  // namespace TerrainCover
