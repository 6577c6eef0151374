#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/looks/LookMeshes.h"
#include "content/looks/LookParts.h"
#include "content/looks/MeshBuilder.h"
#include "platform/render/MeshShape.h"

namespace {

struct Solid {
    std::string name;
    std::function<void(MeshBuilder&)> add;
    glm::vec3 min, max;
};

// Every triangle winds so its face normal points the way its corners' normals do, normals are
// unit length, and each vertex has one of every attribute.
void ExpectWellFormed(const Mesh& m, const std::string& what) {
    ASSERT_EQ(m.normals().size(), m.vertices().size()) << what;
    ASSERT_EQ(m.uv().size(), m.vertices().size()) << what;
    ASSERT_EQ(m.colors().size(), m.vertices().size()) << what;
    for (const glm::vec3& n : m.normals())
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        ASSERT_GT(glm::length(face), 0.0f) << what << ": degenerate triangle " << i / 3;
        const glm::vec3 corners = m.normals()[t[i]] + m.normals()[t[i + 1]] + m.normals()[t[i + 2]];
        ASSERT_GT(glm::dot(face, corners), 0.0f) << what << ": triangle " << i / 3 << " faces inwards";
    }
}

TEST(MeshBuilderTest, SolidsWindOutwardsWithUnitNormalsAndTightBounds) {
    const Solid solids[] = {
        {"box",
         [](MeshBuilder& b) {
             b.AddBox({1, 2, 3}, {2, 4, 6});
         },
         {0, 0, 0},
         {2, 4, 6}},
        {"cylinder along x",
         [](MeshBuilder& b) {
             b.AddCylinder({-1, 0, 0}, {2, 0, 0}, 0.5f, 16);
         },
         {-1, -0.5f, -0.5f},
         {2, 0.5f, 0.5f}},
        {"slanted cylinder",
         [](MeshBuilder& b) {
             b.AddCylinder({0, 0, 0}, {0, 1, 1}, 0.2f, 8);
         },
         {-0.2f, -0.15f, -0.15f},
         {0.2f, 1.15f, 1.15f}},
        {"cone",
         [](MeshBuilder& b) {
             b.AddCone({0, 1, 0}, {0, 3, 0}, 1.0f, 32);
         },
         {-1, 1, -1},
         {1, 3, 1}},
        {"sphere",
         [](MeshBuilder& b) {
             b.AddSphere({0, 0, 0}, glm::vec3(2.0f), 8, 16);
         },
         {-2, -2, -2},
         {2, 2, 2}},
        {"ellipsoid",
         [](MeshBuilder& b) {
             b.AddSphere({0, 1, 0}, {1, 0.5f, 2}, 8, 16);
         },
         {-1, 0.5f, -2},
         {1, 1.5f, 2}},
        {"mirrored box",
         [](MeshBuilder& b) {
             b.SetTransform(glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
             b.AddBox({1, 0, 0}, {1, 1, 1});
         },
         {-1.5f, -0.5f, -0.5f},
         {-0.5f, 0.5f, 0.5f}},
    };
    for (const Solid& s : solids) {
        MeshBuilder b;
        s.add(b);
        const auto mesh = b.Build(s.name);
        ExpectWellFormed(*mesh, s.name);
        // Round solids of few segments fall a little inside their ideal box.
        EXPECT_LT(glm::length(mesh->bounds().min() - s.min), 0.06f) << s.name;
        EXPECT_LT(glm::length(mesh->bounds().max() - s.max), 0.06f) << s.name;
    }
}

TEST(MeshBuilderTest, CountsColoursAndTransformsAddUp) {
    MeshBuilder b;
    b.SetColor({1, 0, 0, 1});
    b.AddBox({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(b.vertexCount(), 24);
    EXPECT_EQ(b.triangleCount(), 12);
    b.SetColor({0, 0, 1, 1});
    b.SetTransform(glm::translate(glm::mat4(1.0f), {10, 0, 0}));
    b.AddCylinder({0, 0, 0}, {0, 1, 0}, 1.0f, 6);
    // Side: two rings of 7; each cap: a centre and a ring of 7.
    EXPECT_EQ(b.vertexCount(), 24 + 14 + 16);
    EXPECT_EQ(b.triangleCount(), 12 + 12 + 12);
    const auto mesh = b.Build("parts");
    EXPECT_EQ(mesh->colors().front(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(mesh->colors().back(), glm::vec4(0, 0, 1, 1));
    // The cylinder went through the transform, the box before it did not.
    EXPECT_NEAR(mesh->vertices().back().x, 10.0f, 1.01f);
    // A hexagon's flats lie cos(30°) of the radius from the axis.
    EXPECT_GT(mesh->bounds().max().x, 10.86f);
    EXPECT_LE(mesh->bounds().max().x, 11.0f + 1e-4f);
    EXPECT_NEAR(mesh->bounds().min().x, -0.5f, 1e-4f);
}

// The renderer skips the far sides only of closed solids: a rim that misses the side's corners
// by a rounding step leaves the solid open and drawn twice over.
TEST(MeshBuilderTest, RoundSolidsCloseForAnySegmentCount) {
    for (int segments = 3; segments <= 17; ++segments) {
        MeshBuilder cylinder, cone, sphere;
        cylinder.AddCylinder({0.1f, -0.3f, 0.2f}, {0.7f, 1.9f, -0.4f}, 0.37f, segments);
        cone.AddCone({0, 1, 0}, {0.2f, 3, 0.1f}, 1.3f, segments);
        sphere.AddSphere({0.5f, 2, 0}, {1.4f, 1.15f, 1.4f}, segments, segments);
        EXPECT_TRUE(MeshShape::IsClosedSolid(*cylinder.Build("cylinder"))) << segments << " segments";
        EXPECT_TRUE(MeshShape::IsClosedSolid(*cone.Build("cone"))) << segments << " segments";
        EXPECT_TRUE(MeshShape::IsClosedSolid(*sphere.Build("sphere"))) << segments << " segments";
    }
}

TEST(MeshBuilderTest, DetailScalesRoundPartsDownToAFloor) {
    struct Case {
        float share;
        int asked, rings, expectedSegments, expectedRings;
    } cases[] = {
        {1.0f, 16, 8, 16, 8},
        {0.5f, 16, 8, 8, 4},
        {0.25f, 16, 8, 6, 3},
        {0.25f, 4, 2, 4, 2},  // fewer than the floor asked: kept as asked
    };
    for (const Case& c : cases) {
        MeshBuilder cylinder, sphere;
        cylinder.SetDetail(c.share);
        sphere.SetDetail(c.share);
        cylinder.AddCylinder({0, 0, 0}, {0, 1, 0}, 1.0f, c.asked);
        sphere.AddSphere({0, 0, 0}, glm::vec3(1.0f), c.rings, c.asked);
        // A cylinder: two triangles per side segment and one per segment in each cap; a sphere:
        // two per cell but one in the top and bottom bands.
        EXPECT_EQ(cylinder.triangleCount(), 4 * c.expectedSegments) << c.share << " of " << c.asked;
        EXPECT_EQ(sphere.triangleCount(), c.expectedSegments * (2 * c.expectedRings - 2))
            << c.share << " of " << c.asked;
    }
    MeshBuilder box;
    box.SetDetail(0.25f);
    box.AddBox({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(box.triangleCount(), 12);
}

TEST(MeshBuilderTest, EveryLookMeshIsClosed) {
    const std::shared_ptr<Mesh> looks[] = {
        LookMeshes::CannonCarriage(), LookMeshes::CannonShield(0), LookMeshes::CannonShield(1),
        LookMeshes::CannonBarrel(),   LookMeshes::TankHull(0),     LookMeshes::TankHull(1),
        LookMeshes::TankTurret(0),    LookMeshes::TankTurret(1),   LookMeshes::TankBarrel(),
        LookMeshes::Wheel(),          LookMeshes::SoldierBody(),   LookMeshes::SoldierLeg(),
        LookMeshes::SoldierRifle(),   LookMeshes::Helmet(),        LookMeshes::CannonShell(),
        LookMeshes::Tracer(),         LookMeshes::Crate(),         LookMeshes::Pine(),
        LookMeshes::Broadleaf(),
    };
    for (const auto& mesh : looks) {
        EXPECT_TRUE(MeshShape::IsClosedSolid(*mesh)) << mesh->name;
        // Its stand-ins for small sizes on screen: coarser, still closed, and not outgrowing it
        // (their rims are inscribed in the finer ones).
        ASSERT_EQ(mesh->coarser().size(), 2u) << mesh->name;
        const Mesh* finer = mesh.get();
        float below = 1e9f;
        for (const Mesh::Coarser& level : mesh->coarser()) {
            EXPECT_LT(level.belowPixels, below) << mesh->name;
            EXPECT_LE(level.mesh->triangles().size(), finer->triangles().size()) << mesh->name;
            EXPECT_TRUE(MeshShape::IsClosedSolid(*level.mesh)) << mesh->name;
            EXPECT_TRUE(
                glm::all(glm::greaterThanEqual(level.mesh->bounds().min(), mesh->bounds().min() - 1e-4f)))
                << mesh->name;
            EXPECT_TRUE(
                glm::all(glm::lessThanEqual(level.mesh->bounds().max(), mesh->bounds().max() + 1e-4f)))
                << mesh->name;
            below = level.belowPixels;
            finer = level.mesh.get();
        }
    }
    EXPECT_LT(LookMeshes::Wheel()->coarser().back().mesh->triangles().size(),
              LookMeshes::Wheel()->triangles().size() * 2 / 3);
}

// A wheel built about its own axis and placed in its node's frame keeps small-on-screen stand-ins
// placed alike, or a distant wheel would jump back to the origin of its node.
TEST(MeshBuilderTest, AMeshCarriedIntoAnotherFrameCarriesItsStandIns) {
    const glm::mat4 frame = glm::scale(glm::translate(glm::mat4(1.0f), {5, 0, 0}), {0.28f, 0.5f, 0.5f});
    const Mesh& wheel = *LookMeshes::Wheel();
    const auto& carried = LookParts::InFrame(wheel, frame);
    EXPECT_EQ(&carried, &LookParts::InFrame(wheel, frame));
    ASSERT_EQ(carried->coarser().size(), wheel.coarser().size());
    for (std::size_t i = 0; i < wheel.coarser().size(); ++i) {
        const Mesh& from = *wheel.coarser()[i].mesh;
        const Mesh& to = *carried->coarser()[i].mesh;
        EXPECT_EQ(carried->coarser()[i].belowPixels, wheel.coarser()[i].belowPixels);
        ASSERT_EQ(to.vertexCount(), from.vertexCount());
        for (int v = 0; v < from.vertexCount(); v += 7) {
            const glm::vec3 expected(frame * glm::vec4(from.vertices()[v], 1.0f));
            EXPECT_LT(glm::distance(to.vertices()[v], expected), 1e-5f) << i << " " << v;
        }
    }
}

}  // namespace
