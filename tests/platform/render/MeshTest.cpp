#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

namespace {

// Two triangles forming the unit square in the xz plane, facing up, uv matching x and z.
Mesh Square() {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}});
    m.SetUVs({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    m.SetTriangles({0, 1, 2, 2, 1, 3});
    return m;
}

}  // namespace

TEST(Mesh, RecalculatedNormalsFollowWindingAndWeighByArea) {
    Mesh m = Square();
    m.RecalculateNormals();
    for (const glm::vec3& n : m.normals())
        EXPECT_NEAR(glm::distance(n, glm::vec3(0, 1, 0)), 0.0f, 1e-6f);

    // A shared vertex between a large up-facing face and a small +x facing one leans to the large one.
    Mesh bent;
    bent.SetVertices({{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {0, -1, 0}, {0, -1, 1}});
    bent.SetTriangles({0, 1, 2, 0, 3, 4});
    bent.RecalculateNormals();
    const glm::vec3 n0 = bent.normals()[0];
    EXPECT_NEAR(glm::length(n0), 1.0f, 1e-5f);
    EXPECT_GT(n0.y, 0.9f);
    EXPECT_LT(n0.x, 0.0f);
}

TEST(Mesh, BoundsAndTangents) {
    Mesh m = Square();
    m.RecalculateNormals();
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds().min(), glm::vec3(0, 0, 0));
    EXPECT_EQ(m.bounds().max(), glm::vec3(1, 0, 1));
    m.RecalculateTangents();
    // u grows along +x, so the tangent is +x; v grows along +z while normal × tangent is −z: w is −1.
    for (const glm::vec4& t : m.tangents()) {
        EXPECT_NEAR(glm::distance(glm::vec3(t), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
        EXPECT_EQ(t.w, -1.0f);
    }
}

TEST(Mesh, RefusesBadTrianglesAndKeepsOldOnes) {
    Log::Clear();
    Mesh m = Square();
    const unsigned before = m.version();
    EXPECT_FALSE(m.SetTriangles({0, 1, 4}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetTriangles({0, -1, 2}));
    EXPECT_EQ(m.triangles().size(), 6u);
    EXPECT_EQ(m.version(), before);
    EXPECT_TRUE(Log::Contains("outside the 4 vertices"));
}

TEST(Mesh, CopiesGetTheirOwnIdentity) {
    Mesh a = Square();
    Mesh b = a;
    EXPECT_NE(a.uid(), b.uid());
    Mesh c;
    const auto before = c.uid();
    c = a;
    EXPECT_NE(c.uid(), before);
    EXPECT_NE(c.uid(), a.uid());
}
