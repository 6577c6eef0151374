#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/MeshShape.h"

namespace {

// A unit cube with a vertex array of its own per face (as flat-shaded solids are built), each
// face wound counter-clockwise seen from outside. `jitter` moves each face's copies of the corners
// by a rounding-sized amount; `flip` reverses one triangle, `drop` removes the last face.
Mesh Cube(float jitter = 0.0f, bool flip = false, bool drop = false, bool insideOut = false) {
    const glm::vec3 c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    std::vector<glm::vec3> v;
    std::vector<int> t;
    for (int f = 0; f < (drop ? 5 : 6); ++f) {
        const int base = static_cast<int>(v.size());
        for (int k = 0; k < 4; ++k)
            v.push_back(c[faces[f][k]] + glm::vec3(jitter * static_cast<float>(f % 2)));
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (flip)
        std::swap(t[1], t[2]);
    if (insideOut)
        std::reverse(t.begin(), t.end());
    Mesh m;
    m.SetVertices(std::move(v));
    m.SetTriangles(std::move(t));
    return m;
}

}  // namespace

TEST(MeshShape, OnlyWatertightOutwardWoundSolidsAreClosed) {
    Mesh square;
    square.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    square.SetTriangles({0, 1, 2, 0, 2, 3});
    const struct {
        std::string what;
        Mesh mesh;
        bool closed;
    } cases[] = {
        {"cube of split faces", Cube(), true},
        {"corners a rounding error apart", Cube(1e-6f), true},
        {"corners visibly apart", Cube(1e-2f), false},
        {"one triangle turned over", Cube(0.0f, true), false},
        {"a face missing", Cube(0.0f, false, true), false},
        {"wound inwards", Cube(0.0f, false, false, true), false},
        {"open square", square, false},
        {"no triangles", Mesh(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeshShape::IsClosedSolid(c.mesh), c.closed) << c.what;
}
