#pragma once

#include <optional>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/terrain/TerrainData.h"

// The terrain's heightfield for Bullet, which also answers the surface under a point directly
// from the terrain data (its triangles are the same), so contacts need not walk its triangles.
// Its local frame is Bullet's: centred on the tile and on the height range.
class TerrainShape final : public btHeightfieldTerrainShape {
public:
    // Reads `data`'s height array, which must outlive the shape and keep its resolution.
    explicit TerrainShape(const TerrainData& data);

    // The surface under local (x, z), its height in the local frame; nullopt off the tile.
    std::optional<TerrainData::Surface> SurfaceAt(float x, float z) const;
    // The local position of sample [column, row].
    btVector3 SampleAt(int column, int row) const;
    // The samples whose columns and rows lie within the local x and z ranges, clamped to the map:
    // [first, last] along each; empty (first > last) when the ranges miss the tile.
    struct Samples {
        int column0, row0, column1, row1;
    };
    Samples SamplesWithin(float x0, float z0, float x1, float z1) const;

private:
    const TerrainData& data_;
};
