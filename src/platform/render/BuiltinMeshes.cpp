/*
 * Generates a few simple meshes in code, so they need no asset files. Each public function builds
 * its mesh on the first call, inside a static initialiser, and later calls return the same shared,
 * read-only mesh. The tree parts are made of rings from AddRing and completed by Finish, while the
 * quad and sphere fill their meshes themselves.
 */
#include "platform/render/BuiltinMeshes.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kTau = 6.2831853f;

// Normals are computed from the triangles, so the winding given by the caller decides which way
// the faces point.
std::shared_ptr<const Mesh> Finish(std::vector<glm::vec3> vertices, std::vector<int> triangles,
                                   const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// An open cone (or cylinder when the top radius is not 0) about the y axis, faces outward.
void AddRing(std::vector<glm::vec3>& v, std::vector<int>& t, float y0, float r0, float y1, float r1,
             int sides) {
    // Indices start after the vertices already present, which lets several rings share one mesh.
    const int base = static_cast<int>(v.size());
    for (int i = 0; i < sides; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
        const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
        v.push_back(dir * r0 + glm::vec3(0, y0, 0));
        v.push_back(dir * r1 + glm::vec3(0, y1, 0));
    }
    for (int i = 0; i < sides; ++i) {
        // Wraps the last side back to the first vertex pair, closing the ring.
        const int j = (i + 1) % sides;
        const int lo0 = base + 2 * i, hi0 = lo0 + 1, lo1 = base + 2 * j, hi1 = lo1 + 1;
        // Counter-clockwise seen from outside, so the cross product points outward.
        t.insert(t.end(), {lo0, hi1, hi0, lo0, lo1, hi1});
    }
    // A flat cap underneath, facing down, on vertices of its own so its normals stay flat.
    const int centre = static_cast<int>(v.size());
    v.push_back({0, y0, 0});
    for (int i = 0; i < sides; ++i)
        v.push_back(v[static_cast<std::size_t>(base + 2 * i)]);
    // Wound the opposite way round to the sides, because this face is seen from below.
    for (int i = 0; i < sides; ++i)
        t.insert(t.end(), {centre, centre + 1 + (i + 1) % sides, centre + 1 + i});
}

}  // namespace

namespace BuiltinMeshes {

std::shared_ptr<const Mesh> Quad() {
    static const std::shared_ptr<const Mesh> quad = [] {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "quad";
        // A unit square centred on the origin; its counter-clockwise order makes it face +z.
        mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
        mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        return mesh;
    }();
    return quad;
}

std::shared_ptr<const Mesh> Sphere() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        constexpr int rings = 10, segments = 16;
        std::vector<glm::vec3> v;
        std::vector<int> t;
        for (int r = 0; r <= rings; ++r) {
            const float polar = 3.14159265f * static_cast<float>(r) / rings;
            // Runs one past the last segment, so the first column is repeated at the seam: 11 rows
            // of 17 vertices, 187 in all.
            for (int s = 0; s <= segments; ++s) {
                const float a = kTau * static_cast<float>(s) / segments;
                v.push_back({std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a)});
            }
        }
        for (int r = 0; r < rings; ++r) {
            for (int s = 0; s < segments; ++s) {
                // b is the vertex straight below a in the next row: for r = 1 and s = 2, a is 19
                // and b is 36.
                const int a = r * (segments + 1) + s, b = a + segments + 1;
                t.insert(t.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        }
        auto sphere = std::make_shared<Mesh>();
        sphere->name = "sphere";
        // On a unit sphere about the origin a position is also its normal. The copy must be taken
        // before v is moved away.
        std::vector<glm::vec3> normals = v;
        sphere->SetVertices(std::move(v));
        sphere->SetNormals(std::move(normals));
        sphere->SetTriangles(std::move(t));
        sphere->RecalculateBounds();
        return std::shared_ptr<const Mesh>(sphere);
    }();
    return mesh;
}

std::shared_ptr<const Mesh> TreeTrunk() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        std::vector<glm::vec3> v;
        std::vector<int> t;
        // The top has no cap; placed at the same origin, the crown starts at 0.8 and hides the
        // trunk's end at 1.3.
        AddRing(v, t, 0.0f, 0.18f, 1.3f, 0.12f, 6);
        return Finish(std::move(v), std::move(t), "tree trunk");
    }();
    return mesh;
}

std::shared_ptr<const Mesh> TreeCrown() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        std::vector<glm::vec3> v;
        std::vector<int> t;
        AddRing(v, t, 0.8f, 1.1f, 2.8f, 0.0f, 8);
        // The upper cone starts at 2.0, below the lower one's tip at 2.8, so no gap shows between
        // the tiers.
        AddRing(v, t, 2.0f, 0.8f, 3.6f, 0.0f, 8);
        return Finish(std::move(v), std::move(t), "tree crown");
    }();
    return mesh;
}

}  // namespace BuiltinMeshes
