#include "platform/physics/TerrainShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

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

std::optional<TerrainShape::Touch> TerrainShape::SweepBall(const btVector3& from, const btVector3& to,
                                                           float radius, float before) const {
    // The ball's clearance: its centre's height over the surface under it, along the surface's
    // normal (the distance to the plane of the triangle under it).
    auto clearance = [&](float t, TerrainData::Surface& surface, btVector3& centre) {
        centre = from.lerp(to, t);
        const std::optional<TerrainData::Surface> s = SurfaceAt(centre.x(), centre.z());
        if (!s)
            return std::numeric_limits<float>::infinity();
        surface = *s;
        return (centre.y() - s->height) * s->normal.y - radius;
    };
    // Steps of a quarter cell along the ground, so no fold of the surface slips between two.
    const glm::vec3 cell = data_.heightmapScale();
    const float across = btVector3(to.x() - from.x(), 0.0f, to.z() - from.z()).length();
    // Counted as a float first: a wild sweep (or a NaN) must not overflow the conversion.
    const float wanted = std::ceil(across * 4.0f / std::min(cell.x, cell.z));
    const int steps = wanted > 1.0f ? static_cast<int>(std::min(wanted, 4096.0f)) : 1;
    TerrainData::Surface surface{};
    btVector3 centre;
    float last = 0.0f;
    // A ball that starts touching is left to the contacts of the step.
    if (clearance(0.0f, surface, centre) <= 0.0f)
        return std::nullopt;
    for (int i = 1; i <= steps; ++i) {
        const float t = std::min(before, static_cast<float>(i) / static_cast<float>(steps));
        if (clearance(t, surface, centre) <= 0.0f) {
            // Halve the last step down to the touch.
            float above = last, below = t;
            for (int k = 0; k < 12; ++k) {
                const float mid = 0.5f * (above + below);
                (clearance(mid, surface, centre) <= 0.0f ? below : above) = mid;
            }
            clearance(above, surface, centre);
            return Touch{above, surface, centre};
        }
        if (t >= before)
            break;
        last = t;
    }
    return std::nullopt;
}

void TerrainShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                       const btVector3& aabbMax) const {
    auto* sweep = dynamic_cast<btTriangleConvexcastCallback*>(callback);
    if (!sweep || sweep->m_convexShape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
        btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
        return;
    }
    // The sweep's ends are in world space, with this shape placed by m_triangleToWorld.
    const btTransform toLocal = sweep->m_triangleToWorld.inverse();
    const float radius = static_cast<const btSphereShape*>(sweep->m_convexShape)->getRadius() +
                         sweep->m_triangleCollisionMargin;
    const std::optional<Touch> touch =
        SweepBall(toLocal * sweep->m_convexShapeFrom.getOrigin(),
                  toLocal * sweep->m_convexShapeTo.getOrigin(), radius, sweep->m_hitFraction);
    if (!touch)
        return;
    const btVector3 up(touch->surface.normal.x, touch->surface.normal.y, touch->surface.normal.z);
    sweep->reportHit(sweep->m_triangleToWorld.getBasis() * up,
                     sweep->m_triangleToWorld * (touch->centre - up * radius), touch->fraction, 0, 0);
}
