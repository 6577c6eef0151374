/*
 * Stores geometry behind setters that raise the version, and derives normals, bounds and tangents
 * from it. Order matters: vertices come before triangles, whose indices are checked against them,
 * and normals before tangents, which are built on them. No setter refreshes the bounds, so
 * RecalculateBounds must follow a change of vertices, or culling uses the old box.
 */
#include "platform/render/Mesh.h"

#include <cmath>

#include "platform/core/Log.h"

// Existing triangles are not checked again, so a smaller set of vertices needs new triangles
// before anything is recalculated.
void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    vertices_ = std::move(vertices);
    ++version_;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::SetUVs(std::vector<glm::vec2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetTangents(std::vector<glm::vec4> tangents) {
    tangents_ = std::move(tangents);
    ++version_;
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    colors_ = std::move(colors);
    ++version_;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Write("Mesh " + name + ": triangle index count " + std::to_string(triangles.size()) +
                   " is not a multiple of 3");
        return false;
    }
    // The whole list is checked before anything is stored, so a refusal leaves the triangles and
    // the version unchanged.
    for (int index : triangles) {
        if (index < 0 || index >= vertexCount()) {
            Log::Write("Mesh " + name + ": triangle index " + std::to_string(index) + " is outside the " +
                       std::to_string(vertexCount()) + " vertices");
            return false;
        }
    }
    triangles_ = std::move(triangles);
    ++version_;
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    tangents_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = {};
    ++version_;
}

const Mesh& Mesh::AtPixels(float pixels) const {
    const Mesh* picked = this;
    for (const Coarser& level : coarser_) {
        if (pixels >= level.belowPixels)
            break;
        picked = level.mesh.get();
    }
    return *picked;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sum(vertices_.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // The cross product's length is twice the area, so larger faces weigh more.
        const glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sum[a] += face;
        sum[b] += face;
        sum[c] += face;
    }
    for (glm::vec3& n : sum) {
        const float len = glm::length(n);
        // A vertex in no face, or whose faces cancel out, gets a zero normal instead of a division
        // by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f);
    }
    SetNormals(std::move(sum));
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
    glm::vec3 lo = vertices_[0], hi = vertices_[0];
    for (const glm::vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateTangents() {
    const std::size_t n = vertices_.size();
    std::vector<glm::vec3> tan(n, glm::vec3(0.0f)), bitan(n, glm::vec3(0.0f));
    // Without one coordinate per vertex the sums stay zero, so each tangent becomes the
    // perpendicular chosen below, with w = 1.
    const bool haveUv = uv_.size() == n;
    if (haveUv) {
        for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
            const int i[3] = {triangles_[t], triangles_[t + 1], triangles_[t + 2]};
            const glm::vec3 e1 = vertices_[i[1]] - vertices_[i[0]], e2 = vertices_[i[2]] - vertices_[i[0]];
            const glm::vec2 d1 = uv_[i[1]] - uv_[i[0]], d2 = uv_[i[2]] - uv_[i[0]];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // The triangle covers no area in the texture, so it has no direction to give.
            if (std::abs(det) < 1e-12f)
                continue;
            const float r = 1.0f / det;
            // Solves the two edges for the directions in which u and v grow: with d1 = (1, 0) and
            // d2 = (0, 1), they are simply e1 and e2.
            const glm::vec3 sdir = (e1 * d2.y - e2 * d1.y) * r;
            const glm::vec3 tdir = (e2 * d1.x - e1 * d2.x) * r;
            for (int k : i) {
                tan[k] += sdir;
                bitan[k] += tdir;
            }
        }
    }
    std::vector<glm::vec4> out(n);
    for (std::size_t v = 0; v < n; ++v) {
        const glm::vec3 normal = v < normals_.size() ? normals_[v] : glm::vec3(0, 1, 0);
        // Gram-Schmidt against the normal; a vertex without a usable direction gets any perpendicular.
        glm::vec3 t = tan[v] - normal * glm::dot(normal, tan[v]);
        if (glm::length(t) < 1e-8f) {
            // The x axis serves unless the normal nearly follows it, when removing the normal's
            // share would leave almost nothing.
            const glm::vec3 axis = std::abs(normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
            t = axis - normal * glm::dot(normal, axis);
        }
        t = glm::normalize(t);
        // Negative where the texture is mirrored, so cross(normal, t) * w points along growing v.
        const float w = glm::dot(glm::cross(normal, t), bitan[v]) < 0.0f ? -1.0f : 1.0f;
        out[v] = glm::vec4(t, w);
    }
    SetTangents(std::move(out));
}
