#include "terrain/TerrainSurround.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

namespace {

// Distances past the edge of the rows of the surround: close together where the border's hills
// still show, wide apart out in the plain, the last at the full reach.
constexpr std::array<float, 7> kRings = {4.0f, 14.0f, 35.0f, 80.0f, 170.0f, 350.0f, TerrainSurround::kReach};
// Border samples run into the first row at full detail; from there on each side has this many.
constexpr int kSideSegments = 16;
// How quickly the border's height gives way to the plain's (units past the edge per factor e).
constexpr float kSettle = 20.0f;
// The plain lies below the lowest border sample, deeper than it rolls, so the land falls away from
// every edge and never rises above the border beside it: the battlefield reads as raised ground,
// and a camera behind a vehicle at an edge stays above the surround.
constexpr float kRoll = 2.0f;
constexpr float kBelowBorder = 6.0f;

class SurroundShape {
public:
    explicit SurroundShape(const TerrainData& data)
        : data_(data), size_(data.size().x, data.size().z), last_(data.heightmapResolution() - 1) {
        float lowest = data.GetHeight(0, 0);
        for (int i = 0; i < last_; ++i)
            lowest = std::min({lowest, data.GetHeight(i, 0), data.GetHeight(last_, i),
                               data.GetHeight(last_ - i, last_), data.GetHeight(0, last_ - i)});
        plain_ = lowest - kBelowBorder;
    }

    // The tile's own height inside it; outside, the nearest border point's height settling into
    // the plain with the distance from it.
    float Height(float x, float z) const {
        const glm::vec2 p(x, z);
        const glm::vec2 edge = glm::clamp(p, glm::vec2(0.0f), size_);
        const float border = data_.GetInterpolatedHeight(edge.x / size_.x, edge.y / size_.y);
        const float d = glm::length(p - edge);
        if (d == 0.0f)
            return border;
        const float plain = plain_ + kRoll * std::sin(0.019f * x + 0.7f) * std::sin(0.023f * z + 1.9f);
        return plain + (border - plain) * std::exp(-d / kSettle);
    }

    glm::vec3 Normal(float x, float z) const {
        const float dx = Height(x + 1.0f, z) - Height(x - 1.0f, z);
        const float dz = Height(x, z + 1.0f) - Height(x, z - 1.0f);
        return glm::normalize(glm::vec3(-dx, 2.0f, -dz));
    }

    // The world position of border sample [column, row].
    glm::vec3 Sample(int column, int row) const {
        return {size_.x * static_cast<float>(column) / static_cast<float>(last_),
                data_.GetHeight(column, row), size_.y * static_cast<float>(row) / static_cast<float>(last_)};
    }

    int last() const { return last_; }
    glm::vec2 size() const { return size_; }

private:
    const TerrainData& data_;
    glm::vec2 size_;
    int last_;
    float plain_ = 0.0f;
};

class SurroundBuilder {
public:
    explicit SurroundBuilder(const TerrainData& data) : shape_(data) {
        const std::vector<TerrainLayer>& layers = data.terrainLayers();
        tile_ = layers.empty() ? glm::vec2(15.0f) : glm::max(layers.front().tileSize, glm::vec2(1e-3f));
    }

    int Add(const glm::vec3& p) {
        vertices_.push_back(p);
        normals_.push_back(shape_.Normal(p.x, p.z));
        uv_.push_back(glm::vec2(p.x, p.z) / tile_);
        return static_cast<int>(vertices_.size()) - 1;
    }
    int Add(float x, float z) { return Add({x, shape_.Height(x, z), z}); }

    // Wound so that the face looks up, whichever side of the tile it lies on.
    void Triangle(int a, int b, int c) {
        const glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        triangles_.insert(triangles_.end(), {a, b, c});
        if (face.y < 0.0f)
            std::swap(triangles_[triangles_.size() - 1], triangles_[triangles_.size() - 2]);
    }

    // The fine border samples `fine` (in order) joined to the two outer corners of their cell,
    // `nearFirst` beside the first sample and `nearLast` beside the last.
    void Fan(const std::vector<int>& fine, int nearFirst, int nearLast) {
        const std::size_t mid = (fine.size() - 1) / 2;
        for (std::size_t i = 0; i + 1 < fine.size(); ++i)
            Triangle(fine[i], fine[i + 1], i < mid ? nearFirst : nearLast);
        Triangle(fine[mid], nearLast, nearFirst);
    }

    std::shared_ptr<Mesh> Finish() {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "TerrainSurround";
        mesh->SetVertices(std::move(vertices_));
        mesh->SetNormals(std::move(normals_));
        mesh->SetUVs(std::move(uv_));
        mesh->SetTriangles(std::move(triangles_));
        mesh->RecalculateBounds();
        return mesh;
    }

    const SurroundShape& shape() const { return shape_; }

private:
    SurroundShape shape_;
    glm::vec2 tile_;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<int> triangles_;
};

}  // namespace

std::shared_ptr<Mesh> TerrainSurround::BuildMesh(const TerrainData& data) {
    SurroundBuilder b(data);
    const SurroundShape& shape = b.shape();
    const int last = shape.last();
    const int segments = std::min(kSideSegments, last);
    const int rings = static_cast<int>(kRings.size());
    // The border sample each side segment starts at, and the lines of the grid along one axis:
    // the rings before the tile, the segment ends across it, the rings after it.
    std::vector<int> sampleAt(static_cast<std::size_t>(segments) + 1);
    for (int k = 0; k <= segments; ++k)
        sampleAt[static_cast<std::size_t>(k)] =
            static_cast<int>(std::lround(static_cast<double>(k) * last / segments));
    auto lines = [&](float size) {
        std::vector<float> at;
        for (int r = rings - 1; r >= 0; --r)
            at.push_back(-kRings[static_cast<std::size_t>(r)]);
        for (int s : sampleAt)
            at.push_back(size * static_cast<float>(s) / static_cast<float>(last));
        for (float ring : kRings)
            at.push_back(size + ring);
        return at;
    };
    const std::vector<float> xs = lines(shape.size().x), zs = lines(shape.size().y);
    const int n = static_cast<int>(xs.size());
    const int first = rings, end = rings + segments;  // grid lines first..end run along the tile

    // Grid points on the tile's border sit exactly on their sample.
    std::vector<int> grid(static_cast<std::size_t>(n * n));
    auto onTile = [&](int line) { return line >= first && line <= end; };
    auto sample = [&](int line) { return sampleAt[static_cast<std::size_t>(line - first)]; };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const bool inside = i > first && i < end && j > first && j < end;
            if (inside)
                continue;
            grid[static_cast<std::size_t>(j * n + i)] =
                onTile(i) && onTile(j) ? b.Add(shape.Sample(sample(i), sample(j))) : b.Add(xs[i], zs[j]);
        }
    }
    auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(j * n + i)]; };
    // The samples of one border segment, from sample `from` to `to` along a row or a column.
    auto borderRun = [&](int from, int to, bool alongRow, int fixed) {
        std::vector<int> run;
        for (int s = from; s <= to; ++s)
            run.push_back(alongRow ? b.Add(shape.Sample(s, fixed)) : b.Add(shape.Sample(fixed, s)));
        return run;
    };

    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            const bool acrossX = i >= first && i < end, acrossZ = j >= first && j < end;
            if (acrossX && acrossZ)
                continue;  // the tile itself
            if (acrossX && (j == first - 1 || j == end)) {
                const bool south = j == first - 1;
                const int outer = south ? j : j + 1;
                b.Fan(borderRun(sample(i), sample(i + 1), true, south ? 0 : last), at(i, outer),
                      at(i + 1, outer));
            } else if (acrossZ && (i == first - 1 || i == end)) {
                const bool west = i == first - 1;
                const int outer = west ? i : i + 1;
                b.Fan(borderRun(sample(j), sample(j + 1), false, west ? 0 : last), at(outer, j),
                      at(outer, j + 1));
            } else {
                b.Triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
                b.Triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
            }
        }
    }
    return b.Finish();
}

void TerrainSurround::Start() {
    const Terrain* terrain = Terrain::activeTerrain();
    if (!terrain || !terrain->terrainData)
        return;
    const TerrainData& data = *terrain->terrainData;
    transform().SetPosition(terrain->GetPosition());
    gameObject().AddComponent<MeshFilter>()->sharedMesh = BuildMesh(data);
    auto* renderer = gameObject().AddComponent<MeshRenderer>();
    const int texture = data.terrainLayers().empty() ? -1 : data.terrainLayers().front().textureId;
    const Material* ground = texture >= 0 && texture < static_cast<int>(materials.size())
                                 ? materials[static_cast<std::size_t>(texture)].get()
                                 : nullptr;
    auto material = ground ? std::make_shared<Material>(*ground) : std::make_shared<Material>();
    // Most of it lies behind the battlefield's hills: only what shows above them is drawn.
    material->beyondTerrain = true;
    renderer->sharedMaterial = material;
}
