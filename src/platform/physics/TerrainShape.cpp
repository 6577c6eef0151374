#include "platform/physics/TerrainShape.h"

#include <algorithm>
#include <cmath>

TerrainShape::TerrainShape(const TerrainData& data)
    : btHeightfieldTerrainShape(data.heightmapResolution(), data.heightmapResolution(), data.heightData(),
                                0.0f, 1.0f, 1, false),
      data_(data) {
    const glm::vec3 cell = data.heightmapScale();
    setLocalScaling(btVector3(cell.x, cell.y, cell.z));
}

std::optional<TerrainData::Surface> TerrainShape::SurfaceAt(float x, float z) const {
    const glm::vec3 size = data_.size();
    const float u = x / size.x + 0.5f, v = z / size.z + 0.5f;
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return std::nullopt;
    TerrainData::Surface s = data_.GetInterpolatedSurface(u, v);
    s.height -= 0.5f * size.y;
    return s;
}

btVector3 TerrainShape::SampleAt(int column, int row) const {
    const glm::vec3 size = data_.size();
    const glm::vec3 cell = data_.heightmapScale();
    return {static_cast<float>(column) * cell.x - 0.5f * size.x, data_.GetHeight(column, row) - 0.5f * size.y,
            static_cast<float>(row) * cell.z - 0.5f * size.z};
}

TerrainShape::Samples TerrainShape::SamplesWithin(float x0, float z0, float x1, float z1) const {
    const glm::vec3 size = data_.size();
    const glm::vec3 cell = data_.heightmapScale();
    const int last = data_.heightmapResolution() - 1;
    auto first = [](float at, float half, float step) { return std::ceil((at + half) / step); };
    auto upTo = [](float at, float half, float step) { return std::floor((at + half) / step); };
    // Clamped as floats first: a far-off body must not overflow the conversion.
    auto index = [last](float f) {
        return static_cast<int>(std::clamp(f, -1.0f, static_cast<float>(last) + 1.0f));
    };
    Samples s{index(first(x0, 0.5f * size.x, cell.x)), index(first(z0, 0.5f * size.z, cell.z)),
              index(upTo(x1, 0.5f * size.x, cell.x)), index(upTo(z1, 0.5f * size.z, cell.z))};
    s.column0 = std::max(s.column0, 0);
    s.row0 = std::max(s.row0, 0);
    s.column1 = std::min(s.column1, last);
    s.row1 = std::min(s.row1, last);
    return s;
}
