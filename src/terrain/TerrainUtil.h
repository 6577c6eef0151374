#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/terrain/Grid.h"

class SceneObject;
class Terrain;

// Height brushes and heightmap reads on a terrain. Every operation is static and reads the
// heightmap resolution R, size and position from the terrain afresh; the component itself only
// marks a terrain as one the brushes may work on.
//
// A heightmap index is {column (x), row (z)}; blocks are indexed (row, column).
// A brush works on a window of `size` × `size` samples around its index: moved inwards at the
// low edges, cut at the high edges. A centre off the heightmap keeps only the part of its window
// that lies on the terrain (possibly nothing) and takes its reference height from the nearest
// sample inside.
class TerrainUtil : public Cloneable<TerrainUtil> {
public:
    using Index = std::array<int, 2>;

    // Truncated toward zero; R at the far edge, and below 0 or above R off the terrain. Points
    // farther off than 2^24 samples (or not numbers) read as 2^24 samples off.
    static Index GetHeightmapIndex(const Terrain& terrain, const glm::vec3& point);
    static glm::vec3 GetRelativePosition(const Terrain& terrain, const SceneObject& go);
    // `vertex` false: the interpolated surface height under `point`; true: the height of the sample
    // at its index. World units above the terrain's base.
    static float GetPointHeight(const Terrain& terrain, const glm::vec3& point, bool vertex = false);
    // All four left at 0: the whole heightmap.
    static Grid<float> GetHeightMap(const Terrain& terrain, int xBase = 0, int yBase = 0, int width = 0,
                                    int height = 0);

    // `opacity` is the step in world units.
    static void Rise(Terrain& terrain, const glm::vec3& point, float opacity, int size, bool amass = true);
    static void Rise(Terrain& terrain, const Index& index, float opacity, int size, bool amass = true);
    static void Sink(Terrain& terrain, const glm::vec3& point, float opacity, int size, bool amass = true);
    static void Sink(Terrain& terrain, const Index& index, float opacity, int size, bool amass = true);
    // Pulls the window towards the mean of its four corners; `opacity` in [0.05, 1] (clamped and
    // logged otherwise).
    static void Smooth(Terrain& terrain, const glm::vec3& point, float opacity, int size);
    static void Smooth(Terrain& terrain, const Index& index, float opacity, int size);
    // `height` in world units.
    static void Flatten(Terrain& terrain, float height);
    static void SetHeights(Terrain& terrain, const Grid<float>& heights, int xBase = 0, int yBase = 0);

private:
    static void Brush(Terrain& terrain, const Index& index, float opacity, int size, bool amass);
    static void ExpandBrush(Grid<float>& heights, float deltaHeight, float initHeight, int row, int column,
                            bool amass);
};
