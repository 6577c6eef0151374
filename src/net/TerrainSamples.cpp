/*
 * Converts float heights to and from quantised samples, for whole heightmaps and for crater
 * patches, through one shared pair of helpers so that both round alike. Shape checks come before
 * the narrowing casts and the copying, and sample order stays as given. A heightmap brings its
 * range along as size.y; for a patch the caller must pass the same heightRange in both directions.
 */
#include "net/TerrainSamples.h"

#include <algorithm>
#include <stdexcept>

#include "net/Quantise.h"

namespace net {
namespace {

// Clamping before scaling keeps the result within the range: with a heightRange of 50, an input of
// 1.2 goes out as 50, not 60.
std::uint16_t Sample(float normalised, float heightRange) {
    return QuantiseHeight(std::clamp(normalised, 0.0f, 1.0f) * heightRange);
}

std::vector<float> Normalised(const std::vector<std::uint16_t>& samples, float heightRange) {
    std::vector<float> heights;
    heights.reserve(samples.size());
    for (std::uint16_t s : samples)
        heights.push_back(DequantiseHeight(s) / heightRange);
    return heights;
}

}  // namespace

Heightmap HeightmapFromNormalised(std::span<const float> heights, int resolution, const glm::vec3& size) {
    // The range test runs first, so a negative resolution never reaches the cast; multiplying as
    // size_t keeps the product out of int.
    if (resolution < kMinHeightmapResolution || resolution > kMaxHeightmapResolution ||
        heights.size() != static_cast<std::size_t>(resolution) * resolution)
        throw std::invalid_argument("heightmap needs resolution × resolution heights");
    Heightmap map;
    map.resolution = static_cast<std::uint16_t>(resolution);
    map.size = size;
    map.samples.reserve(heights.size());
    for (float h : heights)
        map.samples.push_back(Sample(h, size.y));
    return map;
}

std::vector<float> NormalisedHeights(const Heightmap& heightmap) {
    return Normalised(heightmap.samples, heightmap.size.y);
}

CraterPatch PatchFromNormalised(int column, int row, int width, int height, std::span<const float> heights,
                                float heightRange) {
    // Sides are stored in one byte and origins in two, so these limits must stay within those
    // types for the casts below to keep their values. The far edge is held against the largest
    // heightmap allowed, as the actual one is not known here.
    if (width < 1 || height < 1 || width > kMaxPatchSide || height > kMaxPatchSide || column < 0 || row < 0 ||
        column + width > kMaxHeightmapResolution || row + height > kMaxHeightmapResolution)
        throw std::invalid_argument("crater patch outside what the wire carries");
    if (heights.size() != static_cast<std::size_t>(width) * height)
        throw std::invalid_argument("crater patch needs width × height heights");
    CraterPatch patch;
    patch.column = static_cast<std::uint16_t>(column);
    patch.row = static_cast<std::uint16_t>(row);
    patch.width = static_cast<std::uint8_t>(width);
    patch.height = static_cast<std::uint8_t>(height);
    patch.samples.reserve(heights.size());
    for (float h : heights)
        patch.samples.push_back(Sample(h, heightRange));
    return patch;
}

std::vector<float> NormalisedHeights(const CraterPatch& patch, float heightRange) {
    return Normalised(patch.samples, heightRange);
}

}  // namespace net
