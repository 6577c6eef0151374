/*
 * Collects vertices and triangles of boxes, rods, cones and ellipsoids in growing arrays and
 * copies them into a Mesh on Build. Each solid computes its points in its own frame and passes
 * them to AddVertex, which applies the current transform and colour at once, so later changes to
 * either affect only later parts. Triangles refer to vertices by index into the shared arrays, so
 * each solid counts from where the previous one ended. Detail is applied once per round solid,
 * before any of its vertices are made.
 */
#include "content/looks/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace {

// Scales a count but keeps it from dropping below `fewest`, or below `count` itself when that is
// smaller. With fewest 6, 12 at share 0.75 gives 9, 12 at 0.25 gives 6 rather than 3, and 4 at
// 0.25 stays 4.
int Scaled(int count, float share, int fewest) {
    return std::max(std::min(count, fewest),
                    static_cast<int>(std::lround(static_cast<float>(count) * share)));
}

// Two unit vectors that make a right-handed frame (u, v, axis) with `axis`.
void Frame(const glm::vec3& axis, glm::vec3& u, glm::vec3& v) {
    // The helper must not be nearly parallel to the axis, or the cross product shrinks to nothing
    // and cannot be normalised. An axis of (0, 1, 0) takes the x helper and yields u = (0, 0, 1),
    // v = (1, 0, 0).
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u = glm::normalize(glm::cross(helper, axis));
    v = glm::cross(axis, u);
}

}  // namespace

// Returns the index of the new vertex. The four arrays grow together, so one index serves
// position, normal, texture coordinate and colour.
int MeshBuilder::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform_)));
    positions_.push_back(glm::vec3(transform_ * glm::vec4(p, 1.0f)));
    normals_.push_back(glm::normalize(normalMatrix * n));
    uvs_.push_back(uv);
    colors_.push_back(color_);
    return static_cast<int>(positions_.size()) - 1;
}

void MeshBuilder::AddTriangle(int a, int b, int c) {
    // A mirroring transform turns the winding over; swap to keep it counter-clockwise outside.
    if (glm::determinant(glm::mat3(transform_)) < 0.0f)
        std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::AddBox(const glm::vec3& center, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Every face gets four vertices of its own, because a corner shared between faces could hold
    // only one normal and the edges would shade as if rounded.
    for (const glm::vec3& n : normals) {
        glm::vec3 u, v;
        Frame(n, u, v);
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        int first = -1;
        for (const glm::vec2& c : corners) {
            // n, u and v are unit vectors along the axes, so multiplying by the half size
            // component by component lands on a corner. For the +x face u is -z and v is +y, so
            // corner (1, 1) sits at (h.x, h.y, -h.z) from the centre.
            const int i = AddVertex(center + h * (n + c.x * u + c.y * v), n, c * 0.5f + 0.5f);
            if (first < 0)
                first = i;
        }
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first, first + 2, first + 3);
    }
}

int MeshBuilder::Around(int segments) const {
    return Scaled(segments, detail_, 6);
}

int MeshBuilder::Bands(int rings) const {
    return Scaled(rings, detail_, 3);
}

void MeshBuilder::AddDisc(const glm::vec3& center, const glm::vec3& normal, const glm::vec3& u,
                          const glm::vec3& v, float radius, int segments) {
    const int middle = AddVertex(center, normal, {0.5f, 0.5f});
    // The rim's first point is repeated at the end, so six segments take eight vertices with the
    // middle one, and the last triangle needs no wrap-around.
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec2 c(std::cos(a), std::sin(a));
        AddVertex(center + radius * (c.x * u + c.y * v), normal, c * 0.5f + 0.5f);
    }
    // (u, v, normal) is right-handed: going from u towards v winds counter-clockwise about the normal.
    for (int s = 0; s < segments; ++s)
        AddTriangle(middle, middle + 1 + s, middle + 2 + s);
}

void MeshBuilder::AddCylinder(const glm::vec3& from, const glm::vec3& to, float radius, int segments) {
    // Scaled once here. AddDisc takes the count as given, so both caps get the same rim points as
    // the side. The two ends must differ, or the axis has no direction.
    segments = Around(segments);
    const glm::vec3 axis = glm::normalize(to - from);
    glm::vec3 u, v;
    Frame(axis, u, v);
    const int first = vertexCount();
    for (int s = 0; s <= segments; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(segments);
        const float a = glm::two_pi<float>() * t;
        const glm::vec3 n = std::cos(a) * u + std::sin(a) * v;
        AddVertex(from + radius * n, n, {t, 0.0f});
        AddVertex(to + radius * n, n, {t, 1.0f});
    }
    for (int s = 0; s < segments; ++s) {
        // Vertices come in pairs, the `from` end at even offsets and the `to` end at odd ones, so
        // a to a + 3 are the corners of one strip. The seam pair is doubled so the texture runs on
        // to 1 instead of jumping back to 0.
        const int a = first + 2 * s;
        AddTriangle(a, a + 2, a + 1);
        AddTriangle(a + 1, a + 2, a + 3);
    }
    AddDisc(to, axis, u, v, radius, segments);
    // (u, -v, -axis) is right-handed too, and its rim lands on the side's own corners, which
    // keeps the solid closed for any count of segments.
    AddDisc(from, -axis, u, -v, radius, segments);
}

void MeshBuilder::AddCone(const glm::vec3& base, const glm::vec3& tip, float radius, int segments) {
    segments = Around(segments);
    const glm::vec3 axis = glm::normalize(tip - base);
    const float height = glm::length(tip - base);
    glm::vec3 u, v;
    Frame(axis, u, v);
    for (int s = 0; s < segments; ++s) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
        const float am = 0.5f * (a0 + a1);
        // The slant normal leans towards the tip by the cone's half angle.
        auto slant = [&](float a) {
            // This is perpendicular to the slope, which goes radius inwards for every height along
            // the axis. With height 4 and radius 3 the normal is 0.8 outwards and 0.6 towards the
            // tip.
            return glm::normalize(height * (std::cos(a) * u + std::sin(a) * v) + radius * axis);
        };
        const int i0 = AddVertex(base + radius * (std::cos(a0) * u + std::sin(a0) * v), slant(a0),
                                 {a0 / glm::two_pi<float>(), 0.0f});
        const int i1 = AddVertex(base + radius * (std::cos(a1) * u + std::sin(a1) * v), slant(a1),
                                 {a1 / glm::two_pi<float>(), 0.0f});
        // Each slice has its own tip vertex with the normal of its middle angle, since one shared
        // tip could not face all ways round.
        const int top = AddVertex(tip, slant(am), {am / glm::two_pi<float>(), 1.0f});
        AddTriangle(i0, i1, top);
    }
    AddDisc(base, -axis, u, -v, radius, segments);
}

// Lays out rings + 1 rows of segments + 1 vertices from the top pole down, each row repeating its
// first point for the texture seam. No radius may be zero, because the normal divides by them.
void MeshBuilder::AddSphere(const glm::vec3& center, const glm::vec3& radii, int rings, int segments) {
    rings = Bands(rings);
    segments = Around(segments);
    const int first = vertexCount();
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = glm::pi<float>() * t;  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            const float w = static_cast<float>(s) / static_cast<float>(segments);
            const float a = glm::two_pi<float>() * w;
            const glm::vec3 dir(std::sin(polar) * std::cos(a), std::cos(polar),
                                std::sin(polar) * std::sin(a));
            // An ellipsoid's normal is the direction divided by the radii, renormalised.
            AddVertex(center + dir * radii, glm::normalize(dir / radii), {w, 1.0f - t});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const int a = first + r * row + s;
            // At a pole all points of a row coincide, so one triangle of each quad there would
            // have no area and is left out. Three bands of six segments give 6 + 12 + 6 = 24
            // triangles.
            if (r > 0)
                AddTriangle(a, a + 1, a + row);
            if (r < rings - 1)
                AddTriangle(a + 1, a + row + 1, a + row);
        }
    }
}

// Copies the arrays and leaves the builder as it was, so more parts can be added and a further
// mesh built from the longer list.
std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices(positions_);
    mesh->SetNormals(normals_);
    mesh->SetUVs(uvs_);
    mesh->SetColors(colors_);
    mesh->SetTriangles(indices_);
    mesh->RecalculateBounds();
    return mesh;
}
