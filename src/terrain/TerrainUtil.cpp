#include "terrain/TerrainUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

namespace {

// Farther off the map than this many samples reads as this far off: every brush window lies
// beyond the map there already, and the int arithmetic on indices and window sizes stays in range.
constexpr float kFarthestIndex = 16777216.0f;  // 2^24, where floats still count whole samples

// Truncated toward zero; a point that is not a number lies off the map.
int SampleIndex(float samples) {
    if (std::isnan(samples))
        return -static_cast<int>(kFarthestIndex);
    return static_cast<int>(std::clamp(samples, -kFarthestIndex, kFarthestIndex));
}

// One side of a brush window: samples [start, start + length) of a heightmap side of R samples.
struct Span {
    int start = 0;
    int length = 0;
};

// Inside the map the window is moved inwards at the low edge and cut at the high edge. A centre
// below 0 keeps only the samples of its nominal window that reach onto the map: moving it would
// dig at the edge however far away the centre lies.
Span WindowSpan(int centre, int size, int resolution) {
    // With R = 513 and size 4, centre 1 gives nominal -1 and the window [0, 4), centre 512 gives
    // [510, 513), and centre -1 gives nominal -3 and the single sample 0.
    const int nominal = centre - size / 2;
    Span s;
    if (centre < 0) {
        s.start = 0;
        s.length = std::min(nominal + size, resolution);
    } else {
        s.start = std::max(0, nominal);
        s.length = s.start + size > resolution ? resolution - s.start : size;
    }
    // The length goes negative when the whole nominal window lies off the map: centre -5 with size
    // 4 gives -3, and centre 520 with R = 513 gives -5. Zero stands for both as an empty window.
    s.length = std::max(0, s.length);
    return s;
}

struct Window {
    Span columns;
    Span rows;
    bool empty() const { return columns.length <= 0 || rows.length <= 0; }
};

Window BrushWindow(const TerrainData& data, const TerrainUtil::Index& index, int size) {
    const int r = data.heightmapResolution();
    return {WindowSpan(index[0], size, r), WindowSpan(index[1], size, r)};
}

std::string DecimalText(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The write marks its rectangle; the terrain's collider and meshes catch up with it before the next
// physics step or query and the next frame, once for all the brushes of a crater.
void Write(TerrainData& data, int xBase, int yBase, const Grid<float>& heights) {
    data.SetHeights(xBase, yBase, heights);
}

}  // namespace

TerrainUtil::Index TerrainUtil::GetHeightmapIndex(const Terrain& terrain, const glm::vec3& point) {
    const TerrainData& data = *terrain.terrainData;
    const glm::vec3 size = data.size();
    const glm::vec3 origin = terrain.GetPosition();
    const float r = static_cast<float>(data.heightmapResolution());
    return {SampleIndex((point.x - origin.x) / size.x * r), SampleIndex((point.z - origin.z) / size.z * r)};
}

glm::vec3 TerrainUtil::GetRelativePosition(const Terrain& terrain, const SceneObject& go) {
    return go.transform().position() - terrain.GetPosition();
}

float TerrainUtil::GetPointHeight(const Terrain& terrain, const glm::vec3& point, bool vertex) {
    if (!vertex)
        return terrain.SampleHeight(point);
    const Index index = GetHeightmapIndex(terrain, point);
    return terrain.terrainData->GetHeight(index[0], index[1]);
}

Grid<float> TerrainUtil::GetHeightMap(const Terrain& terrain, int xBase, int yBase, int width, int height) {
    const TerrainData& data = *terrain.terrainData;
    if (xBase + yBase + width + height == 0) {
        width = data.heightmapResolution();
        height = width;
    }
    return data.GetHeights(xBase, yBase, width, height);
}

void TerrainUtil::Rise(Terrain& terrain, const glm::vec3& point, float opacity, int size, bool amass) {
    Rise(terrain, GetHeightmapIndex(terrain, point), opacity, size, amass);
}

void TerrainUtil::Rise(Terrain& terrain, const Index& index, float opacity, int size, bool amass) {
    Brush(terrain, index, opacity, size, amass);
}

void TerrainUtil::Sink(Terrain& terrain, const glm::vec3& point, float opacity, int size, bool amass) {
    Sink(terrain, GetHeightmapIndex(terrain, point), opacity, size, amass);
}

void TerrainUtil::Sink(Terrain& terrain, const Index& index, float opacity, int size, bool amass) {
    Brush(terrain, index, -opacity, size, amass);
}

void TerrainUtil::Brush(Terrain& terrain, const Index& index, float opacity, int size, bool amass) {
    TerrainData& data = *terrain.terrainData;
    const Window win = BrushWindow(data, index, size);
    if (win.empty())
        return;
    Grid<float> heights =
        data.GetHeights(win.columns.start, win.rows.start, win.columns.length, win.rows.length);
    // Samples are fractions of this range: a step of 3 world units on a range of 600 becomes
    // 0.005.
    const float range = data.size().y;
    // The reference is the index's own sample (GetHeight clamps an index off the map to the nearest one).
    const float initHeight = data.GetHeight(index[0], index[1]) / range;
    ExpandBrush(heights, opacity / range, initHeight, win.rows.length, win.columns.length, amass);
    Write(data, win.columns.start, win.rows.start, heights);
}

void TerrainUtil::ExpandBrush(Grid<float>& heights, float deltaHeight, float initHeight, int row, int column,
                              bool amass) {
    const float target = initHeight + deltaHeight;
    for (int i = 0; i < row; ++i) {
        for (int j = 0; j < column; ++j) {
            float& v = heights(i, j);
            if (amass || (deltaHeight > 0 ? v < target : v > target))
                v += deltaHeight;
        }
    }
}

void TerrainUtil::Smooth(Terrain& terrain, const glm::vec3& point, float opacity, int size) {
    Smooth(terrain, GetHeightmapIndex(terrain, point), opacity, size);
}

void TerrainUtil::Smooth(Terrain& terrain, const Index& index, float opacity, int size) {
    if (opacity < 0.05f || opacity > 1.0f) {
        opacity = std::clamp(opacity, 0.05f, 1.0f);
        Log::Write("Smooth方法中的opacity参数的值应该介于 [0.05,1] 之间，强制将其设为：" +
                   DecimalText(opacity));
    }
    TerrainData& data = *terrain.terrainData;
    const Window win = BrushWindow(data, index, size);
    if (win.empty())
        return;
    const int w = win.columns.length, h = win.rows.length;
    Grid<float> b = data.GetHeights(win.columns.start, win.rows.start, w, h);
    // The empty check above guarantees that the corner samples exist. In a 1 × 1 window all four
    // are the same sample, so the mean equals it and nothing changes.
    const float mean = (b(0, 0) + b(0, w - 1) + b(h - 1, 0) + b(h - 1, w - 1)) * 0.25f;
    const float halfWidth = w * 0.5f, halfHeight = h * 0.5f;
    // The diagonals split the window into four triangles, and a sample's weight grows with its
    // distance from the side its triangle rests on. In a full window of size 4, sample (1, 1) gets
    // 1 / 2 = 0.5 and (3, 3) gets (4 - 3) / 2 = 0.5.
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            float weight;
            // The middle sample is pulled at full weight. For size 3 the formulas below would give
            // it only 1 / 1.5 = 0.67.
            if (i == h / 2 && j == w / 2) {
                weight = 1.0f;
            } else if (j <= i && i <= size - j) {
                weight = j / halfWidth;
            } else if (i > j) {
                weight = (size - i) / halfHeight;
            } else if (i > size - j) {
                weight = (size - j) / halfWidth;
            } else {
                weight = i / halfHeight;
            }
            b(i, j) += opacity * weight * (mean - b(i, j));
        }
    }
    Write(data, win.columns.start, win.rows.start, b);
}

void TerrainUtil::Flatten(Terrain& terrain, float height) {
    TerrainData& data = *terrain.terrainData;
    const int r = data.heightmapResolution();
    Write(data, 0, 0, Grid<float>(r, r, height / data.size().y));
}

// The values go in as they are, as fractions of the vertical range, unlike the world units Flatten
// takes.
void TerrainUtil::SetHeights(Terrain& terrain, const Grid<float>& heights, int xBase, int yBase) {
    Write(*terrain.terrainData, xBase, yBase, heights);
}
