#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "TerrainFixture.h"
#include "terrain/TerrainSurround.h"

namespace {

// Hills at every border sample, so a surround that misses one shows a gap.
void Roughen(TerrainData& data) {
    const int r = data.heightmapResolution();
    Grid<float> heights(r, r);
    for (int row = 0; row < r; ++row)
        for (int column = 0; column < r; ++column)
            heights(row, column) = 0.5f + 0.4f * std::sin(0.7f * column + 1.3f * row) * std::cos(0.3f * row);
    data.SetHeights(0, 0, heights);
}

glm::vec2 Xz(const glm::vec3& p) {
    return {p.x, p.z};
}

}  // namespace

class TerrainSurroundTest : public ::testing::TestWithParam<int> {};

// The surround and the tile cover the ground out to the reach exactly once and meet along every
// border segment of the tile: the seam has no gap and no overlap, whatever the resolution; and
// the land outside never rises above the border beside it.
TEST_P(TerrainSurroundTest, MeetsEveryBorderSegmentAndCoversTheRingOnce) {
    TerrainFixture f(GetParam());
    Roughen(f.data());
    const std::shared_ptr<Mesh> mesh = TerrainSurround::BuildMesh(f.data());
    const std::vector<glm::vec3>& v = mesh->vertices();
    const std::vector<int>& t = mesh->triangles();
    ASSERT_FALSE(t.empty());

    const float size = f.data().size().x, reach = TerrainSurround::kReach;
    double area = 0.0;
    // Edges of the surround's triangles by their end points, in either order.
    std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> edges;
    auto key = [](const glm::vec3& p) { return std::make_tuple(p.x, p.y, p.z); };
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        // Seen from above, as the mesh's own normals are made (the cross product of the sides).
        const float up = glm::cross(b - a, c - a).y;
        EXPECT_GT(up, 0.0f) << "triangle " << i / 3 << " is flat or faces down";
        area += 0.5 * std::abs(up);
        const glm::vec2 centre = (Xz(a) + Xz(b) + Xz(c)) / 3.0f;
        EXPECT_FALSE(centre.x > 0 && centre.x < size && centre.y > 0 && centre.y < size)
            << "triangle " << i / 3 << " lies over the tile";
        for (const auto& [p, q] : {std::pair(a, b), std::pair(b, c), std::pair(c, a)})
            ++edges[std::minmax(key(p), key(q))];
    }
    // Outside, the land falls away: no point stands above the border point nearest to it.
    for (const glm::vec3& p : v) {
        const glm::vec2 edge = glm::clamp(Xz(p), glm::vec2(0.0f), glm::vec2(size));
        EXPECT_LE(p.y, f.data().GetInterpolatedHeight(edge.x / size, edge.y / size) + 1e-3f);
    }
    const double outer = size + 2.0 * reach;
    EXPECT_NEAR(area, outer * outer - size * size, 1e-4 * outer * outer);

    // Each segment between two neighbouring border samples, at the samples' own heights, is the
    // edge of exactly one surround triangle.
    const int last = GetParam() - 1;
    auto sample = [&](int column, int row) {
        return glm::vec3(size * column / last, f.data().GetHeight(column, row), size * row / last);
    };
    for (int s = 0; s < last; ++s) {
        const std::pair<glm::vec3, glm::vec3> sides[] = {{sample(s, 0), sample(s + 1, 0)},
                                                         {sample(s, last), sample(s + 1, last)},
                                                         {sample(0, s), sample(0, s + 1)},
                                                         {sample(last, s), sample(last, s + 1)}};
        for (const auto& [p, q] : sides)
            EXPECT_EQ(edges[std::minmax(key(p), key(q))], 1) << "border segment at sample " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, TerrainSurroundTest, ::testing::Values(5, 33, 128));
