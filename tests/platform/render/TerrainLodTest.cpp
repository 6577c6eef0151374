/*
 * Checks the index lists that TerrainLod builds for a 50 by 50 height grid as plain geometry,
 * without drawing anything. Read folds a list into a Surface of triangle count, area, directed
 * edges and used samples, and the assertions work on that summary. Area and edges complement each
 * other: an overlap could make up for a hole in the area, but the edge counts would still show it.
 * The second test also covers the return value of Update and the dropping of blocks behind the
 * eye.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/TerrainLod.h"

namespace {

constexpr int kResolution = 50;  // 49 quads a side: blocks of 16, 16, 16 and an odd one of 1
// The 49 quads span 98 units a side, so (49, 49) is the middle and x = 97 lies in the odd last
// column, which runs from 96 to 98.
const glm::vec3 kScale{2.0f, 10.0f, 2.0f};

struct Surface {
    int triangles = 0;
    double area = 0.0;                                             // seen from above
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;  // directed edge -> uses
    std::set<std::uint32_t> samples;
};

Surface Read(const std::vector<std::uint32_t>& indices) {
    Surface s;
    auto at = [](std::uint32_t i) {
        return glm::vec2(static_cast<float>(i % kResolution), static_cast<float>(i / kResolution));
    };
    // Comparing t + 2 with the size gives no pass on an empty list, where size() - 2 would wrap
    // around in unsigned arithmetic.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec2 a = at(indices[t]), b = at(indices[t + 1]), c = at(indices[t + 2]);
        // Counter-clockwise seen from above (+y) turns clockwise in (column, row).
        const double cross = (c - a).x * (b - a).y - (c - a).y * (b - a).x;
        EXPECT_GT(cross, 0.0) << "triangle " << t / 3 << " flat or turned over";
        s.area += cross / 2.0;
        ++s.triangles;
        for (int e = 0; e < 3; ++e) {
            // Triangle 0, 50, 1 adds the edges 0-50, 50-1 and 1-0; its neighbour across the
            // diagonal has to supply 1-50 for the pair to close.
            ++s.edges[{indices[t + e], indices[t + (e + 1) % 3]}];
            s.samples.insert(indices[t + e]);
        }
    }
    return s;
}

// Every inner edge runs once each way; only the map's border is left open. A T-junction between
// a coarse and a fine block leaves the long edge without its reverse.
void ExpectWatertight(const Surface& s, const std::string& what) {
    const auto border = [](std::uint32_t i) {
        const int x = static_cast<int>(i % kResolution), y = static_cast<int>(i / kResolution);
        return x == 0 || y == 0 || x == kResolution - 1 || y == kResolution - 1;
    };
    for (const auto& [edge, uses] : s.edges) {
        // A second use in the same direction means that two triangles overlap or that one of them
        // is turned over.
        EXPECT_EQ(uses, 1) << what;
        if (!s.edges.count({edge.second, edge.first})) {
            EXPECT_TRUE(border(edge.first) && border(edge.second))
                << what << ": open edge " << edge.first << "-" << edge.second;
        }
    }
}

TerrainLod::View EyeAt(const glm::vec3& eye, float fine) {
    TerrainLod::View v;
    v.eye = eye;
    v.fineDistance = fine;
    return v;
}

}  // namespace

TEST(TerrainLod, CoversTheWholeMapWithoutCracksAtAnyMixOfDetail) {
    const double full = (kResolution - 1.0) * (kResolution - 1.0);
    const struct {
        std::string what;
        TerrainLod::View view;
        bool allFine, allCoarse;
    } cases[] = {
        {"eye in a corner, all fine", EyeAt({0, 5, 0}, 1e4f), true, false},
        {"eye far away, all coarse", EyeAt({0, 5, 0}, 0.0f), false, true},
        {"eye over the middle", EyeAt({49, 5, 49}, 20.0f), false, false},
        {"eye by the odd edge", EyeAt({97, 5, 10}, 40.0f), false, false},
    };
    for (const auto& c : cases) {
        TerrainLod lod;
        ASSERT_TRUE(lod.Update(kResolution, kScale, c.view)) << c.what;
        const Surface s = Read(lod.indices());
        EXPECT_NEAR(s.area, full, 1e-6) << c.what;
        ExpectWatertight(s, c.what);
        // Full detail is 4802 triangles, so the other cases must stay below 3601.
        const int fineTriangles = 2 * (kResolution - 1) * (kResolution - 1);
        if (c.allFine) {
            EXPECT_EQ(s.triangles, fineTriangles) << c.what;
        } else {
            EXPECT_LT(s.triangles, fineTriangles * 3 / 4) << c.what;
        }
        if (c.allCoarse) {
            // Sample 51 is column 1, row 1, which a grid of every second sample skips.
            EXPECT_FALSE(s.samples.count(1u * kResolution + 1)) << c.what << ": odd samples left in";
        }
    }
}

TEST(TerrainLod, NearQuadsSplitAsTheColliderAndHiddenBlocksDrop) {
    TerrainLod lod;
    const glm::vec3 eye(-30, 20, 48);
    ASSERT_TRUE(lod.Update(kResolution, kScale, EyeAt(eye, 40.0f)));
    // Quad (0, 0): corners 0 (0,0), 1 (1,0), 50 (0,1), 51 (1,1), split along 1-50.
    const Surface near = Read(lod.indices());
    EXPECT_TRUE(near.edges.count({50, 1}) || near.edges.count({1, 50}));
    EXPECT_FALSE(near.edges.count({0, 51}) || near.edges.count({51, 0}));
    EXPECT_FALSE(lod.Update(kResolution, kScale, EyeAt(eye, 40.0f))) << "an unchanged view rebuilt";

    // Looking along -x from beside the map's x = 0 edge: everything lies behind the eye.
    const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 500.0f) *
                         glm::lookAt(glm::vec3(-1, 5, 48), glm::vec3(-10, 5, 48), glm::vec3(0, 1, 0));
    const Frustum frustum(vp);
    TerrainLod::View away = EyeAt({-1, 5, 48}, 40.0f);
    away.frustum = &frustum;
    // An emptied list still counts as a change, so Update has to return true.
    ASSERT_TRUE(lod.Update(kResolution, kScale, away));
    EXPECT_TRUE(lod.indices().empty());
}
