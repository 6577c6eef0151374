#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/terrain/Grid.h"
#include "platform/terrain/Grid3.h"
#include "platform/terrain/TerrainChanges.h"
#include "platform/terrain/TerrainLayer.h"
#include "platform/terrain/TreeInstance.h"
#include "platform/terrain/TreePrototype.h"

// The terrain's plain data, shared by the terrain object, its collider and its renderer.
//
// Heights are normalised (1 = size.y world units above the base), R × R samples stored in one
// row-major array: sample (column x, row y) at index y × R + x; x runs along world x, y along
// world z. Single samples are addressed [column, row]; blocks are read and written at a
// (column, row) origin and indexed [row][column]. Values outside [0, 1] are kept as they are.
// Block reads and writes must lie inside the map (std::out_of_range otherwise, nothing written).
//
// Every write marks its rectangle in every live TerrainChanges handed out by Subscribe.
class TerrainData {
public:
    TerrainData();

    int heightmapResolution() const { return resolution_; }
    // Resets every height to 0. At least 2.
    void SetHeightmapResolution(int resolution);
    // (x extent, height range, z extent) in world units.
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& size);
    // World units between neighbouring samples along x and z, and the height range in y.
    glm::vec3 heightmapScale() const;

    // Height of sample [column x, row y] in world units above the base; indices are clamped to the map.
    float GetHeight(int x, int y) const;
    // Normalised heights of `height` rows by `width` columns at (xBase, yBase).
    Grid<float> GetHeights(int xBase, int yBase, int width, int height) const;
    // Heights are normalised: a value outside [0, 1] is stored at the nearer end, so a crater
    // bottoms out at the terrain's base.
    void SetHeights(int xBase, int yBase, const Grid<float>& heights);
    // World height above the base at normalised position (u along x, v along z), clamped to [0, 1];
    // each quad splits along its diagonal from (column + 1, row) to (column, row + 1), as the collider does.
    float GetInterpolatedHeight(float u, float v) const;
    // That height and the upward unit normal of the triangle it lies on (world units).
    struct Surface {
        float height = 0.0f;
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
    };
    Surface GetInterpolatedSurface(float u, float v) const;
    // Lowest and highest normalised height in the map.
    std::pair<float, float> HeightRange() const;
    // The row-major array itself (R × R floats); it stays put until the resolution changes.
    const float* heightData() const { return heights_.data(); }

    int alphamapResolution() const { return alphaResolution_; }
    // Resets the weights: layer 0 everywhere. At least 1.
    void SetAlphamapResolution(int resolution);
    // One weight per terrain layer (at least 1).
    int alphamapLayers() const { return alphaLayers_; }
    // Weights [row][column][layer] of a block at (x, y).
    Grid3<float> GetAlphamaps(int x, int y, int width, int height) const;
    // A block with fewer layers than the map writes those first layers only.
    void SetAlphamaps(int x, int y, const Grid3<float>& maps);

    const std::vector<TerrainLayer>& terrainLayers() const { return layers_; }
    // Weights of layers that remain are kept; new layers start at 0.
    void SetTerrainLayers(std::vector<TerrainLayer> layers);

    const std::vector<TreePrototype>& treePrototypes() const { return prototypes_; }
    void SetTreePrototypes(std::vector<TreePrototype> prototypes);
    const std::vector<TreeInstance>& treeInstances() const { return trees_; }
    void SetTreeInstances(std::vector<TreeInstance> trees);
    void AddTreeInstance(const TreeInstance& tree);
    int treeInstanceCount() const { return static_cast<int>(trees_.size()); }
    // Beyond this distance from the camera trees are drawn as billboards.
    float treeBillboardDistance() const { return billboardDistance_; }
    void SetTreeBillboardDistance(float distance) { billboardDistance_ = distance; }

    // Lets consumers with pending changes bring themselves up to date now (their onSync).
    void SyncHeightmap();
    // A consumer's record of changes not yet seen; the data keeps only a weak hold on it.
    std::shared_ptr<TerrainChanges> Subscribe();
    // Bumped by every write.
    unsigned version() const { return version_; }

private:
    // The triangle under (u, v): the height there and its slopes dh/dx, dh/dz, in world units.
    struct TrianglePoint {
        float height, slopeX, slopeZ;
    };
    TrianglePoint TriangleAt(float u, float v) const;

    void CheckBlock(int x, int y, int width, int height, int resolution) const;
    void MarkHeights(const GridRect& rect);
    void MarkAlphamaps(const GridRect& rect);
    void MarkStructure();
    template <class F>
    void ForEachConsumer(F&& f);

    int resolution_ = 33;
    glm::vec3 size_{100.0f, 100.0f, 100.0f};
    std::vector<float> heights_;
    int alphaResolution_ = 16;
    int alphaLayers_ = 1;
    std::vector<float> alphamaps_;
    std::vector<TerrainLayer> layers_;
    std::vector<TreePrototype> prototypes_;
    std::vector<TreeInstance> trees_;
    float billboardDistance_ = 50.0f;
    std::vector<std::weak_ptr<TerrainChanges>> consumers_;
    unsigned version_ = 0;
};
