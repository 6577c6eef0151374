#include "RiverBuild.h"

#include <algorithm>
#include <cmath>

#include "PointsFile.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/debug/DebugDraw.h"
#include "platform/physics/Physics.h"
#include "platform/terrain/Terrain.h"
#include "terrain/River.h"

namespace {

const glm::vec4 kRiverColor(0.15f, 0.35f, 0.9f, 1.0f);
const glm::vec4 kPointColor(1.0f, 0.1f, 0.1f, 1.0f);

std::shared_ptr<TerrainData> TerrainFrom(const Texture2D& texture, float heightRange) {
    const int r = std::max({texture.width(), texture.height(), 2});
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(r);
    data->SetSize(glm::vec3(static_cast<float>(r - 1), heightRange, static_cast<float>(r - 1)));
    data->SetAlphamapResolution(r);
    Grid<float> heights(r, r);
    for (int y = 0; y < r; ++y)
        for (int x = 0; x < r; ++x)
            heights(y, x) = texture.GetPixel(x, y).r;
    data->SetHeights(0, 0, heights);
    return data;
}

// Screen positions on the preview image (origin top left, pixel centres at .5), cast straight
// down onto the grid's collider while the path is being drawn.
bool PickPoints(River& river, const std::vector<glm::vec3>& screen, float top, std::string& error) {
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const glm::vec3 origin(
            (screen[i].x - 0.5f) * river.offsetBetweenVert.x, top,
            (static_cast<float>(river.ySize) + 0.5f - screen[i].y) * river.offsetBetweenVert.y);
        RaycastHit hit;
        if (!Physics::Raycast(origin, glm::vec3(0, -1, 0), hit)) {
            error = "screen point " + std::to_string(i + 1) + " (" + std::to_string(screen[i].x) + ", " +
                    std::to_string(screen[i].y) + ") misses the preview grid";
            return false;
        }
        river.RecordCurrentPoint(hit.point);
    }
    return true;
}

glm::vec2 ToPixel(const River& river, const glm::vec3& world) {
    return glm::vec2(world.x / river.offsetBetweenVert.x, world.z / river.offsetBetweenVert.y);
}

void FillTriangle(Texture2D& image, glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color) {
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0.0f)
        return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(image.width() - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(image.height() - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
            const float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
            const float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
            if (w0 >= 0.0f && w1 >= 0.0f && w0 + w1 <= 1.0f)
                image.SetPixel(x, y, color);
        }
    }
}

void DrawSegment(Texture2D& image, glm::vec2 a, glm::vec2 b, const glm::vec4& color) {
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) * 2.0f)));
    for (int i = 0; i <= steps; ++i) {
        const glm::vec2 p = glm::mix(a, b, static_cast<float>(i) / static_cast<float>(steps));
        const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
            image.SetPixel(x, y, color);
    }
}

// The grid's heights in grey, the river in blue, the path and its control points on top.
Texture2D Preview(const River& river, const Mesh& grid, const ObjMesh& strip) {
    Texture2D image(river.xSize + 1, river.ySize + 1, glm::vec4(0, 0, 0, 1));
    const float range = river.maxTerrainHeight > 0.0f ? river.maxTerrainHeight : 1.0f;
    for (int y = 0; y <= river.ySize; ++y) {
        for (int x = 0; x <= river.xSize; ++x) {
            const float h = grid.vertices()[static_cast<std::size_t>(y * (river.xSize + 1) + x)].y / range;
            image.SetPixel(x, y, glm::vec4(glm::vec3(std::clamp(h, 0.0f, 1.0f)), 1.0f));
        }
    }
    for (std::size_t i = 0; i + 2 < strip.triangles.size(); i += 3) {
        auto at = [&](std::size_t k) {
            return ToPixel(river, strip.vertices[static_cast<std::size_t>(strip.triangles[i + k])]);
        };
        FillTriangle(image, at(0), at(1), at(2), kRiverColor);
    }
    DebugDraw::Clear();
    DebugDraw::SetColor(kPointColor);
    river.OnDrawGizmos();
    for (const DebugLine& line : DebugDraw::Lines())
        DrawSegment(image, ToPixel(river, line.from), ToPixel(river, line.to), line.color);
    for (const DebugSphere& sphere : DebugDraw::Spheres()) {
        const glm::vec2 c = ToPixel(river, sphere.center);
        DrawSegment(image, c - glm::vec2(1, 0), c + glm::vec2(1, 0), sphere.color);
        DrawSegment(image, c - glm::vec2(0, 1), c + glm::vec2(0, 1), sphere.color);
    }
    DebugDraw::Clear();
    return image;
}

}  // namespace

std::optional<RiverBuildResult> BuildRiver(const BuilderOptions& options, std::string& error) {
    std::string readError;
    std::shared_ptr<Texture2D> height = Texture2D::Load(options.heightPath, &readError);
    if (!height) {
        error = "cannot read height texture: " + readError;
        return std::nullopt;
    }
    height->wrapMode = TextureWrapMode::Clamp;

    World world;
    Physics physics(world);
    SceneObject* object = world.CreateObject("River");
    River* river = object->AddComponent<River>();
    if (!options.ApplyTo(*river, error))
        return std::nullopt;
    river->heightTexture = height;

    const bool fromScreen = !options.screenPointsPath.empty();
    const std::optional<std::vector<glm::vec3>> points =
        ReadPointsFile(fromScreen ? options.screenPointsPath : options.pointsPath, fromScreen ? 2 : 3, error);
    if (!points)
        return std::nullopt;
    if (points->size() < 2) {
        error = "need at least two control points, the file has " + std::to_string(points->size());
        return std::nullopt;
    }

    std::shared_ptr<TerrainData> data = TerrainFrom(*height, river->maxTerrainHeight);
    object->AddComponent<Terrain>()->terrainData = data;

    river->CreateMesh();
    const Mesh& grid = *object->GetComponent<MeshFilter>()->sharedMesh;
    river->BeginDrawPath();
    if (fromScreen) {
        if (!PickPoints(*river, *points, grid.bounds().max().y + 1.0f, error))
            return std::nullopt;
    } else {
        for (const glm::vec3& p : *points)
            river->RecordCurrentPoint(p);
    }
    river->EndDrawPath();
    river->CreateRiverMesh();

    SceneObject* riverObject = object->transform().Find("RiverObject")
                                   ? &object->transform().Find("RiverObject")->gameObject()
                                   : nullptr;
    const MeshFilter* filter = riverObject ? riverObject->GetComponent<MeshFilter>() : nullptr;
    if (!filter || !filter->sharedMesh || filter->sharedMesh->triangles().empty()) {
        error = "the path gives fewer than two samples; raise --amount-radio";
        return std::nullopt;
    }
    const Mesh& mesh = *filter->sharedMesh;
    const Transform& placement = riverObject->transform();

    RiverBuildResult result;
    result.river.name = mesh.name;
    for (const glm::vec3& v : mesh.vertices())
        result.river.vertices.push_back(placement.TransformPoint(v));
    for (const glm::vec3& n : mesh.normals())
        result.river.normals.push_back(glm::normalize(placement.TransformDirection(n)));
    result.river.uv = mesh.uv();
    result.river.triangles = mesh.triangles();
    result.material = river->riverMat;
    const int r = data->heightmapResolution();
    result.heights = data->GetHeights(0, 0, r, r);
    result.preview = Preview(*river, grid, result.river);
    return result;
}
