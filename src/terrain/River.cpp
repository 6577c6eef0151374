/*
 * Builds a preview grid, records a path of points, and turns that path into a river strip and a
 * carved terrain bed. CreateMesh must run first, since it sets the renderer through which
 * BeginDrawPath and EndDrawPath reach the grid's collider. The recorded points feed
 * CreateRiverMesh, which smooths them with PathHelper, fills a child object's mesh and hands the
 * raw control points to TerDigging. That child is remembered in m_riverObject, so repeated builds
 * reshape the same river until BeginDrawPath or CreateMeshPrepare forgets it.
 */
#include "terrain/River.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/debug/DebugDraw.h"
#include "platform/noise/PerlinNoise.h"
#include "platform/physics/MeshCollider.h"
#include "platform/terrain/Terrain.h"
#include "terrain/PathHelper.h"

namespace {

const glm::vec3 kDown(0.0f, -1.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr float kGizmoSphereRadius = 0.5f;

}  // namespace

void River::Awake() {
    if (!GetComponent<MeshFilter>())
        gameObject().AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>();
    if (!GetComponent<MeshRenderer>())
        gameObject().AddComponent<MeshRenderer>();
}

void River::CreateMeshPrepare() {
    // The children are gathered into a separate list first, so that destroying them cannot disturb
    // the list being walked.
    std::vector<SceneObject*> children;
    for (Transform* child : transform().children())
        children.push_back(&child->gameObject());
    for (SceneObject* child : children)
        world().DestroyImmediate(child);
    m_riverObject = nullptr;
}

void River::CreateMesh() {
    m_renderer = GetComponent<MeshRenderer>();
    m_filter = GetComponent<MeshFilter>();
    if (!m_filter->sharedMesh)
        m_filter->sharedMesh = std::make_shared<Mesh>();
    m_mesh = m_filter->sharedMesh;
    // The old collider is reused for the new grid: components cannot be destroyed at once.
    MeshCollider* collider = GetComponent<MeshCollider>();
    m_mesh->name = "Procedural Grid";

    // A row of cells needs one more vertex than it has cells: 100 x 100 cells take 101 x 101 =
    // 10201 vertices. xSize and ySize must be at least 1, as both are divisors below.
    const int columns = xSize + 1;
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(ySize + 1);
    std::vector<glm::vec3> vertices(count);
    std::vector<glm::vec2> uv(count);
    std::vector<glm::vec4> tangents(count, glm::vec4(1.0f, 0.0f, 0.0f, -1.0f));
    const float texWidth = static_cast<float>(heightTexture->width());
    const float texHeight = static_cast<float>(heightTexture->height());
    for (int y = 0; y <= ySize; ++y) {
        for (int x = 0; x <= xSize; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * columns + x);
            const float u = static_cast<float>(x) / static_cast<float>(xSize);
            const float v = static_cast<float>(y) / static_cast<float>(ySize);
            const int px = static_cast<int>(u * texWidth);
            const int py = static_cast<int>(v * texHeight);
            const float r = heightTexture->GetPixel(px, py).r;
            vertices[i] = glm::vec3(offsetBetweenVert.x * static_cast<float>(x), r * maxTerrainHeight,
                                    offsetBetweenVert.y * static_cast<float>(y));
            uv[i] = glm::vec2(u, v);
        }
    }
    std::vector<int> triangles;
    triangles.reserve(static_cast<std::size_t>(6 * xSize * ySize));
    for (int y = 0; y < ySize; ++y) {
        for (int x = 0; x < xSize; ++x) {
            const int v = y * columns + x;
            // Two triangles share the edge from v + 1 to v + columns. With 101 columns, cell 0
            // gives (0, 101, 1) and (1, 101, 102).
            triangles.insert(triangles.end(), {v, v + columns, v + 1, v + 1, v + columns, v + columns + 1});
        }
    }
    m_mesh->SetVertices(std::move(vertices));
    m_mesh->SetUVs(std::move(uv));
    m_mesh->SetTriangles(std::move(triangles));
    m_mesh->SetTangents(std::move(tangents));
    m_mesh->RecalculateNormals();
    m_mesh->RecalculateBounds();

    if (!collider)
        collider = gameObject().AddComponent<MeshCollider>();
    collider->SetMesh(m_mesh->vertices(),
                      std::vector<std::uint32_t>(m_mesh->triangles().begin(), m_mesh->triangles().end()));
    collider->enabled = true;
}

void River::BeginDrawPath() {
    wayPoints.clear();
    // Only the reference is dropped: the earlier river stays in the scene, and the next
    // CreateRiverMesh makes a separate child.
    m_riverObject = nullptr;
    SetGridColliderEnabled(true);
}

void River::RecordCurrentPoint(const glm::vec3& p) {
    wayPoints.push_back(WayPoint{p});
}

void River::EndDrawPath() {
    SetGridColliderEnabled(false);
}

void River::SetGridColliderEnabled(bool enabled) {
    // The renderer is set in CreateMesh, so until then this does nothing.
    if (!m_renderer)
        return;
    if (auto* collider = m_renderer->gameObject().GetComponent<MeshCollider>())
        collider->enabled = enabled;
}

void River::CreateRiverMesh() {
    std::vector<glm::vec3> controls;
    controls.reserve(wayPoints.size());
    for (const WayPoint& point : wayPoints)
        controls.push_back(point.pos);

    std::vector<glm::vec3> samples;
    PathHelper::GetWayPoints(controls, amountRadio, samples);
    // Fewer than two control points give no samples, so it stops before any object is created or
    // ground is carved.
    if (samples.empty())
        return;

    SceneObject& river = RiverObject();
    // Must come before the vertices are computed: they are stored relative to this object, so
    // moving it afterwards would shift the strip off its path.
    river.transform().SetPosition(controls.front());
    MeshRenderer* renderer = river.GetComponent<MeshRenderer>();
    MeshFilter* filter = river.GetComponent<MeshFilter>();

    auto mesh = std::make_shared<Mesh>();
    mesh->name = "RiverMesh";
    RiverVertexCaculate(*mesh, samples, 0.0f);
    std::vector<int> triangles;
    triangles.reserve(6 * samples.size());
    for (int k = 0; k + 1 < static_cast<int>(samples.size()); ++k) {
        // Sample k owns vertices 2k and 2k + 1, one on each bank, so the quad between samples 0
        // and 1 uses (0, 1, 2) and (2, 1, 3).
        triangles.insert(triangles.end(), {2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 2, 2 * k + 1, 2 * k + 3});
    }
    mesh->SetTriangles(std::move(triangles));
    filter->sharedMesh = mesh;
    renderer->sharedMaterial = riverMat;

    TerDigging(controls);

    // Replaces the vertices and UVs with those of the widened strip. The sample count is
    // unchanged, so the triangle indices stay valid, and the filter already shares this mesh.
    // Normals, bounds and tangents come last because they depend on the final shape.
    RiverVertexCaculate(*mesh, samples, riverExpandWidth);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->RecalculateTangents();
}

void River::OnDrawGizmos() const {
    if (!showGizmos || wayPoints.empty())
        return;
    std::vector<glm::vec3> controls;
    for (const WayPoint& point : wayPoints) {
        DebugDraw::DrawSphere(point.pos, kGizmoSphereRadius);
        controls.push_back(point.pos);
    }
    if (controls.size() >= 2)
        PathHelper::DrawPathHelper(controls, glm::vec4(1.0f));
}

SceneObject& River::RiverObject() {
    if (!m_riverObject) {
        SceneObject* river = world().CreateObject("RiverObject");
        river->transform().SetParent(&transform(), true);
        river->AddComponent<MeshRenderer>();
        river->AddComponent<MeshFilter>();
        m_riverObject = river;
    }
    return *m_riverObject;
}

void River::RiverVertexCaculate(Mesh& _riverMesh, std::vector<glm::vec3>& _resultWayPoints,
                                float riverWidthExpand) {
    const std::vector<glm::vec3>& w = _resultWayPoints;
    const int n = static_cast<int>(w.size());
    std::vector<glm::vec3> vertices(2 * w.size());
    std::vector<glm::vec2> uv(2 * w.size());
    // How often the texture repeats along the strip: a length of 30 with repeatLength 10 gives 3,
    // and v then runs from 0 to 3 in equal steps per sample. repeatLength is a divisor and must
    // not be zero.
    const float repeats = PathHelper::PathLength(w) / repeatLength;
    const Transform& local = RiverObject().transform();
    const glm::vec3 depthOffset = kDown * (riverDepth * riverSickRadio);
    for (int i = 0; i < n; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const glm::vec3 forward = i < n - 1 ? w[at + 1] - w[at] : glm::vec3(0.0f);
        // The cross product with up is horizontal, so both banks lie at the same height even where
        // the path climbs.
        const glm::vec3 side = MathUtil::Normalized(glm::cross(forward, kUp));
        const float noise = PerlinNoise::Sample(w[at].x * riverRandomRadio.x, w[at].z * riverRandomRadio.y);
        const float along = static_cast<float>(i) / static_cast<float>(n);
        const float widthFactor = riverWidthWholeLengthCurve.Evaluate(along);
        // Distance from the centre line to each bank. With maxRiverWidth 4, scale 1, noise 0.5,
        // expansion 2 and curve value 1 it is (4 * 1.5 + 2) * 0.5 = 4. The curve scales the
        // expansion too.
        const float half =
            (maxRiverWidth * (riverRandomWidthWholeLengthScale * noise + 1.0f) + riverWidthExpand) * 0.5f *
            widthFactor;
        vertices[2 * at] = local.InverseTransformPoint(w[at] - side * half + depthOffset);
        vertices[2 * at + 1] = local.InverseTransformPoint(w[at] + side * half + depthOffset);
        // A single sample has no length to spread the texture over.
        const float v = n > 1 ? repeats * (static_cast<float>(i) / static_cast<float>(n - 1)) : 0.0f;
        uv[2 * at] = glm::vec2(0.0f, v);
        uv[2 * at + 1] = glm::vec2(1.0f, v);
    }
    _riverMesh.SetVertices(std::move(vertices));
    _riverMesh.SetUVs(std::move(uv));
}

// Sets the height to 0 and paints layer 0 at the height samples inside the polygon of control
// points, the last joined back to the first. The strip's width plays no part, and two points
// enclose no area. Without a terrain it only logs, and CreateRiverMesh still finishes the strip.
void River::TerDigging(const std::vector<glm::vec3>& Points) {
    Terrain* terrain = GetComponent<Terrain>();
    if (!terrain || !terrain->terrainData) {
        Log::Write("River: no terrain on this object, the river bed is not carved");
        return;
    }
    TerrainData& data = *terrain->terrainData;
    const Grid<float> height(1, 1, 0.0f);
    // Layer 0 takes the whole weight; any further layers give theirs up.
    Grid3<float> weights(1, 1, data.alphamapLayers(), 0.0f);
    weights(0, 0, 0) = 1.0f;
    const int resolution = data.heightmapResolution();
    const int alphaResolution = data.alphamapResolution();
    // Each sample is tested where it lies in the world, so the carving lines up with the river
    // whatever the terrain's placement and size (one unit a sample at the origin: the index).
    const glm::vec3 origin = terrain->GetPosition();
    // N samples span N - 1 gaps: 129 samples over 200 units lie 1.5625 apart. The lower limit of 1
    // avoids dividing by zero for a single sample.
    const float last = static_cast<float>(std::max(resolution - 1, 1));
    const glm::vec2 spacing(data.size().x / last, data.size().z / last);
    for (int x = 0; x < resolution; ++x) {
        for (int y = 0; y < resolution; ++y) {
            const glm::vec3 sample = origin + glm::vec3(spacing.x * static_cast<float>(x), 0.0f,
                                                        spacing.y * static_cast<float>(y));
            if (!isPointInPolygon(sample, Points))
                continue;
            data.SetHeights(x, y, height);
            // Samples whose index lies past the alphamap's edge change height only.
            if (x < alphaResolution && y < alphaResolution)
                data.SetAlphamaps(x, y, weights);
        }
    }
}

// Casts a ray towards +x in the xz plane and counts the edges it meets; an odd count means inside.
// For a square from 0 to 4, the point (1, 1) meets only the edge at x = 4. Height is ignored, and
// an empty list gives false.
bool River::isPointInPolygon(const glm::vec3& Point, const std::vector<glm::vec3>& Points) const {
    const std::size_t n = Points.size();
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& a = Points[i];
        const glm::vec3& b = Points[i + 1 == n ? 0 : i + 1];
        // An edge parallel to the ray is skipped, which also keeps the division below away from
        // zero.
        if (a.z == b.z)
            continue;
        // An edge includes its lower z end and excludes its upper one, so a ray through a shared
        // vertex is not counted twice: at z = 2, the edge from 0 to 2 misses and the edge from 2
        // to 4 hits.
        const bool crosses = (Point.z >= a.z && Point.z < b.z) || (Point.z < a.z && Point.z >= b.z);
        if (!crosses)
            continue;
        const float xc = a.x + (Point.z - a.z) * (b.x - a.x) / (b.z - a.z);
        if (Point.x < xc)
            ++count;
    }
    return count % 2 == 1;
}
