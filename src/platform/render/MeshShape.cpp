/*
 * Decides whether a triangle mesh is a sealed solid wound outwards. Corners are first welded by
 * position into shared ids; one pass over the triangles then tallies directed edges between those
 * ids and sums a signed volume from the unwelded positions. The tally settles closure and
 * consistent winding, and the sign of the volume tells outward winding from inward.
 */
#include "platform/render/MeshShape.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// Positions on a grid of a tenth of a millimetre: corners a solid's parts compute in different
// ways land a rounding error apart.
struct Cell {
    std::int64_t x, y, z;
    bool operator==(const Cell&) const = default;
};

// Rounds to the nearest step: x = 0.50001 and 0.50004 both give 5000, while 0.50006 gives 5001, so
// two close points on either side of a rounding boundary stay apart.
Cell CellOf(const glm::vec3& p) {
    constexpr double kPerUnit = 1e4;
    return {std::llround(p.x * kPerUnit), std::llround(p.y * kPerUnit), std::llround(p.z * kPerUnit)};
}

struct CellHash {
    std::size_t operator()(const Cell& c) const {
        return static_cast<std::size_t>(c.x * 73856093) ^ static_cast<std::size_t>(c.y * 19349663) ^
               static_cast<std::size_t>(c.z * 83492791);
    }
};

std::uint64_t EdgeKey(std::uint32_t from, std::uint32_t to) {
    return (static_cast<std::uint64_t>(from) << 32) | to;
}

}  // namespace

bool MeshShape::IsClosedSolid(const Mesh& mesh) {
    const auto& positions = mesh.vertices();
    const auto& triangles = mesh.triangles();
    if (triangles.empty())
        return false;
    std::unordered_map<Cell, std::uint32_t, CellHash> welded;
    std::vector<std::uint32_t> id(positions.size());
    // The map's size before the insertion is the next free id; a position seen earlier keeps its
    // first id.
    for (std::size_t i = 0; i < positions.size(); ++i)
        id[i] =
            welded.try_emplace(CellOf(positions[i]), static_cast<std::uint32_t>(welded.size())).first->second;

    // Each directed edge adds one, its reverse takes one away: a closed, consistently wound
    // surface leaves every count at zero.
    std::unordered_map<std::uint64_t, int> balance;
    double volume = 0.0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::uint32_t v[3] = {id[static_cast<std::size_t>(triangles[t])],
                                    id[static_cast<std::size_t>(triangles[t + 1])],
                                    id[static_cast<std::size_t>(triangles[t + 2])]};
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t a = v[e], b = v[(e + 1) % 3];
            // An edge whose ends weld together has no reverse to cancel it and would spoil the
            // balance.
            if (a == b)
                continue;
            // Both directions share the key with the smaller id first: 3 to 7 adds one, 7 to 3
            // takes one away.
            if (a < b)
                ++balance[EdgeKey(a, b)];
            else
                --balance[EdgeKey(b, a)];
        }
        const glm::dvec3 p0 = positions[static_cast<std::size_t>(triangles[t])];
        const glm::dvec3 p1 = positions[static_cast<std::size_t>(triangles[t + 1])];
        const glm::dvec3 p2 = positions[static_cast<std::size_t>(triangles[t + 2])];
        // Six times the signed volume of the tetrahedron from the origin; only the sign of the sum
        // is used, so the factor stays.
        volume += glm::dot(p0, glm::cross(p1, p2));
    }
    for (const auto& [edge, count] : balance) {
        if (count != 0)
            return false;
    }
    return volume > 0.0;
}
