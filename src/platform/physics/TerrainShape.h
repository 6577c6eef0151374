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

    // Bullet's sweeps of a ball (continuous detection of shells) meet the surface function here;
    // everything else walks the triangles as before.
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

private:
    // Where a ball swept from one point to another (this shape's frame) first touches the
    // surface, as a fraction of the way, when it does before `before`; the surface there too.
    struct Touch {
        float fraction;
        TerrainData::Surface surface;
        btVector3 centre;
    };
    std::optional<Touch> SweepBall(const btVector3& from, const btVector3& to, float radius,
                                   float before) const;

    const TerrainData& data_;
};
