/*
 * Turns a height texture and a list of control points into a river mesh, a heightmap and a preview
 * image, all in memory. ReadRiverInputs loads and parses the files, BuildRiver runs the river
 * component in a temporary world, and EncodeRiverOutputs turns the result into named file
 * contents. BuildRiver checks sizes and work estimates before the step that would spend the time
 * or memory, then checks the finished vertices and texture coordinates. The order of its calls on
 * River matters, since later steps use the settings, grid and path left by earlier ones.
 */
#include "RiverBuild.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "HeightTexture.h"
#include "HeightmapPng.h"
#include "PointsFile.h"
#include "platform/core/DurableFile.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/debug/DebugDraw.h"
#include "platform/physics/Physics.h"
#include "platform/terrain/Terrain.h"
#include "terrain/PathHelper.h"
#include "terrain/River.h"

namespace {

const glm::vec4 kRiverColor(0.15f, 0.35f, 0.9f, 1.0f);
const glm::vec4 kPointColor(1.0f, 0.1f, 0.1f, 1.0f);

int TerrainResolution(const Texture2D& texture) {
    // The larger side is used, so a 300 x 200 texture gives 300. The minimum of 2 keeps the
    // division by r - 1 in TerrainFrom away from zero.
    return std::max({texture.width(), texture.height(), 2});
}

// The terrain under the preview grid: it spans the grid's extent, and its sample (j, i) reads
// the texture where the grid does at the same place, at texture coordinate (j, i) / (r − 1).
std::shared_ptr<TerrainData> TerrainFrom(const Texture2D& texture, const River& river) {
    const int r = TerrainResolution(texture);
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(r);
    data->SetSize(glm::vec3(static_cast<float>(river.xSize) * river.offsetBetweenVert.x,
                            river.maxTerrainHeight,
                            static_cast<float>(river.ySize) * river.offsetBetweenVert.y));
    data->SetAlphamapResolution(r);
    Grid<float> heights(r, r);
    const float last = static_cast<float>(r - 1);
    for (int y = 0; y < r; ++y) {
        for (int x = 0; x < r; ++x) {
            // The coordinate is scaled by the full width, not by width - 1. With width and r both
            // 5, x = 2 reads column 2 (2.5 cut down), but x = 4 asks for column 5, one past the
            // end. BuildRiver sets the texture's wrap mode to Clamp before calling this.
            const int px =
                static_cast<int>(static_cast<float>(x) / last * static_cast<float>(texture.width()));
            const int py =
                static_cast<int>(static_cast<float>(y) / last * static_cast<float>(texture.height()));
            heights(y, x) = texture.GetPixel(px, py).r;
        }
    }
    data->SetHeights(0, 0, heights);
    return data;
}

// Pixel bounds of a span, clamped in floats before the conversion to int.
int ClampToPixel(float v, int size) {
    // Converting a float outside int's range is undefined behaviour, so a far-off coordinate has
    // to be limited while it is still a float.
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size - 1)));
}

// The part of segment a–b inside [lo, hi] × [lo2, hi2] (Liang–Barsky); false when none is.
bool ClipSegment(glm::vec2& a, glm::vec2& b, glm::vec2 lo, glm::vec2 hi) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        const float p[2] = {-d[axis], d[axis]};
        const float q[2] = {a[axis] - lo[axis], hi[axis] - a[axis]};
        for (int k = 0; k < 2; ++k) {
            // The segment runs parallel to this edge, so no crossing can be computed: it is either
            // outside along its whole length or not limited by this edge.
            if (p[k] == 0.0f) {
                if (q[k] < 0.0f)
                    return false;
                continue;
            }
            // A negative p means the segment enters across this edge, a positive one that it
            // leaves. For x from -4 to 6 clipped to [-1, 5], entry is at t = -3 / -10 = 0.3 and
            // exit at t = 9 / 10 = 0.9, which gives x = -1 and x = 5.
            const float t = q[k] / p[k];
            if (p[k] < 0.0f)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    if (t0 > t1)
        return false;
    // Both ends are measured from the original a, so a may be overwritten only after b has been
    // computed.
    const glm::vec2 start = a + d * t0;
    b = a + d * t1;
    a = start;
    return true;
}

// Screen positions on the preview image (origin top left, pixel centres at .5), cast straight
// down onto the grid's collider while the path is being drawn.
bool PickPoints(River& river, const std::vector<glm::vec3>& screen, float top, std::string& error) {
    for (std::size_t i = 0; i < screen.size(); ++i) {
        // The preview has one pixel per grid vertex, so subtracting the half-pixel centre gives a
        // vertex index. Screen y grows downwards and world z upwards: with ySize = 10, y = 0.5
        // becomes row 10 and y = 10.5 becomes row 0.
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

// Drops the height and divides by the vertex spacing, so grid vertices land on whole pixel
// coordinates. Rows count from the bottom here, unlike the screen positions PickPoints takes.
glm::vec2 ToPixel(const River& river, const glm::vec3& world) {
    return glm::vec2(world.x / river.offsetBetweenVert.x, world.z / river.offsetBetweenVert.y);
}

void FillTriangle(Texture2D& image, glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color) {
    // Twice the signed area. Dividing the weights by it cancels the sign, so triangles of either
    // winding are filled. For a = (0,0), b = (4,0), c = (0,4) it is 16, and pixel (1,1) gets w0 =
    // 8/16 and w1 = 4/16, leaving 0.25 for the third corner: inside.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0.0f)
        return;
    // NaN passes the comparison with zero above, so corners that are not finite are stopped here,
    // before they reach the pixel bounds.
    if (!std::isfinite(area))
        return;
    const int x0 = ClampToPixel(std::floor(std::min({a.x, b.x, c.x})), image.width());
    const int x1 = ClampToPixel(std::ceil(std::max({a.x, b.x, c.x})), image.width());
    const int y0 = ClampToPixel(std::floor(std::min({a.y, b.y, c.y})), image.height());
    const int y1 = ClampToPixel(std::ceil(std::max({a.y, b.y, c.y})), image.height());
    // Clamping has already folded the box of an off-image triangle onto the border pixels. Testing
    // the unclamped corners avoids scanning those for nothing.
    if (std::max({a.x, b.x, c.x}) < 0.0f || std::max({a.y, b.y, c.y}) < 0.0f ||
        std::min({a.x, b.x, c.x}) > static_cast<float>(image.width() - 1) ||
        std::min({a.y, b.y, c.y}) > static_cast<float>(image.height() - 1))
        return;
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

// Only the part on the image is walked, so a far point costs no more than a near one.
void DrawSegment(Texture2D& image, glm::vec2 a, glm::vec2 b, const glm::vec4& color) {
    // The extra pixel on each side keeps the parts of a line that lie just off the image but still
    // round onto its border.
    const glm::vec2 margin(1.0f);
    if (!ClipSegment(a, b, -margin, glm::vec2(image.width(), image.height()) + margin))
        return;
    // Two steps per pixel of length leave no gaps: a length of 3.2 gives 7 steps. The minimum of 1
    // lets a segment of zero length draw its single pixel without dividing by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) * 2.0f)));
    for (int i = 0; i <= steps; ++i) {
        const glm::vec2 p = glm::mix(a, b, static_cast<float>(i) / static_cast<float>(steps));
        const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
        // Still needed after clipping, because the margin lets positions round to -1 or to the
        // width or height.
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
            image.SetPixel(x, y, color);
    }
}

// The grid's heights in grey, the river in blue, the path and its control points on top.
Texture2D Preview(const River& river, const Mesh& grid, const ObjMesh& strip) {
    // One pixel per grid vertex, hence the + 1. Vertices are read row by row, xSize + 1 to a row.
    // Later drawing covers earlier drawing, so the river has to come before the path and its
    // points.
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
    // The DebugDraw lists are shared by the whole process. Clearing them first keeps earlier
    // drawing out of the preview, and clearing them at the end leaves nothing behind for later
    // users.
    DebugDraw::Clear();
    DebugDraw::SetColor(kPointColor);
    river.OnDrawGizmos();
    for (const DebugLine& line : DebugDraw::Lines())
        DrawSegment(image, ToPixel(river, line.from), ToPixel(river, line.to), line.color);
    for (const DebugSphere& sphere : DebugDraw::Spheres()) {
        const glm::vec2 c = ToPixel(river, sphere.center);
        // A sphere becomes a small cross reaching one pixel each way from its centre, whatever its
        // radius.
        DrawSegment(image, c - glm::vec2(1, 0), c + glm::vec2(1, 0), sphere.color);
        DrawSegment(image, c - glm::vec2(0, 1), c + glm::vec2(0, 1), sphere.color);
    }
    DebugDraw::Clear();
    return image;
}

bool Within(float v, float bound) {
    return std::abs(v) <= bound;  // false for NaN
}

// The texture repeats once every repeatLength along the curve through the samples: the count,
// worked out before the mesh is, must be a number a texture coordinate can hold.
bool RepeatsWithinLimits(const River& river, const BuildLimits& limits, std::string& error) {
    std::vector<glm::vec3> points, samples;
    for (const WayPoint& w : river.wayPoints)
        points.push_back(w.pos);
    PathHelper::GetWayPoints(points, river.amountRadio, samples);
    const double length = PathHelper::PathLength(samples);
    const double repeats = length / static_cast<double>(river.repeatLength);
    // Written as "at most" so that NaN fails as well. A length of 500 with a repeat length of 10
    // gives 50 repeats, while a repeat length of zero gives infinity or NaN, and both are refused.
    if (repeats <= static_cast<double>(limits.maxDerivedMagnitude))
        return true;
    std::ostringstream message;
    message << "--repeat-length " << river.repeatLength << " repeats the texture " << repeats
            << " times over the river's length of " << length << "; at most "
            << static_cast<long long>(limits.maxDerivedMagnitude) << " times: use a longer --repeat-length";
    error = message.str();
    return false;
}

}  // namespace

std::optional<RiverInputs> ReadRiverInputs(const BuilderOptions& options, const BuildLimits& limits,
                                           std::string& error) {
    RiverInputs inputs;
    const DurableFile::ReadResult image = DurableFile::Read(options.heightPath, limits.maxFileBytes);
    // A file cut off at the size limit is refused even though it was read without an error, since
    // a shortened points file could still parse and give a different river.
    if (image.status != DurableFile::Status::Ok || image.truncated) {
        error = "cannot read height texture: " + (image.truncated
                                                      ? "'" + options.heightPath + "' is larger than " +
                                                            std::to_string(limits.maxFileBytes) + " bytes"
                                                      : image.error);
        return std::nullopt;
    }
    inputs.height = ReadHeightTexture(image.text, limits, error);
    if (!inputs.height) {
        // The right-hand side is built in full before the assignment, so the decoder's own message
        // is kept at the end of the new one.
        error = "cannot read height texture '" + options.heightPath + "': " + error;
        return std::nullopt;
    }
    // Screen positions win when both paths are given. The flag travels with the points because the
    // two kinds differ in meaning: two numbers a line to be picked on the grid, or three that are
    // already a position.
    inputs.screenPoints = !options.screenPointsPath.empty();
    const std::string& path = inputs.screenPoints ? options.screenPointsPath : options.pointsPath;
    const DurableFile::ReadResult text = DurableFile::Read(path, limits.maxFileBytes);
    if (text.status != DurableFile::Status::Ok || text.truncated) {
        error = "cannot read points file '" + path + "'" +
                (text.truncated ? ": larger than " + std::to_string(limits.maxFileBytes) + " bytes"
                                : ": " + text.error);
        return std::nullopt;
    }
    std::optional<std::vector<glm::vec3>> points =
        ParsePoints(text.text, path, inputs.screenPoints ? 2 : 3, limits, error);
    if (!points)
        return std::nullopt;
    inputs.points = std::move(*points);
    return inputs;
}

std::optional<RiverBuildResult> BuildRiver(const BuilderOptions& options, const RiverInputs& inputs,
                                           const BuildLimits& limits, std::string& error) {
    // A copy, so that changing the wrap mode does not reach the texture held by the caller's
    // inputs.
    auto height = std::make_shared<Texture2D>(*inputs.height);
    height->wrapMode = TextureWrapMode::Clamp;
    if (height->width() > limits.maxTextureSide || height->height() > limits.maxTextureSide) {
        error =
            "the height texture is larger than " + std::to_string(limits.maxTextureSide) + " pixels a side";
        return std::nullopt;
    }

    // The world lives only as long as this call. The mesh data, heights and preview therefore go
    // into the result by value, and Preview has to run before the return.
    World world;
    Physics physics(world);
    SceneObject* object = world.CreateObject("River");
    River* river = object->AddComponent<River>();
    // The settings come first because the sample limit, the terrain size and the grid are all
    // worked out from them.
    if (!options.ApplyTo(*river, limits, error))
        return std::nullopt;
    river->heightTexture = height;

    const std::vector<glm::vec3>& points = inputs.points;
    if (points.size() < 2) {
        error = "need at least two control points, the file has " + std::to_string(points.size());
        return std::nullopt;
    }
    if (points.size() > limits.maxPoints) {
        error = "more than " + std::to_string(limits.maxPoints) + " control points";
        return std::nullopt;
    }
    // The check for two points above keeps size() - 1 from wrapping around. The product is taken
    // in 64 bits: 5 points with amountRadio 20 give 4 * 20 = 80 samples.
    const long long samples = static_cast<long long>(points.size() - 1) * river->amountRadio;
    if (samples > limits.maxSamples) {
        error = "the path gives " + std::to_string(samples) +
                " river samples ((points - 1) x --amount-radio); at most " +
                std::to_string(limits.maxSamples);
        return std::nullopt;
    }
    const long long resolution = TerrainResolution(*height);
    // An estimate made before any terrain exists, with one test per heightmap sample and control
    // point. A 1024-pixel texture with 10 points counts 1024 * 1024 * 10 = 10,485,760 tests.
    const long long carving = resolution * resolution * static_cast<long long>(points.size());
    if (carving > limits.maxCarvingTests) {
        error = "carving would test " + std::to_string(resolution * resolution) +
                " heightmap samples against " + std::to_string(points.size()) + " edges; at most " +
                std::to_string(limits.maxCarvingTests) +
                " tests: use fewer points or a smaller height texture";
        return std::nullopt;
    }

    std::shared_ptr<TerrainData> data = TerrainFrom(*height, *river);
    object->AddComponent<Terrain>()->terrainData = data;

    // Has to come before picking and previewing: the grid reference below reads the mesh it leaves
    // in the object's MeshFilter, and the rays of PickPoints need that grid to hit.
    river->CreateMesh();
    const Mesh& grid = *object->GetComponent<MeshFilter>()->sharedMesh;
    river->BeginDrawPath();
    if (inputs.screenPoints) {
        // The rays start one unit above the highest point of the grid, so none begins below the
        // surface it should hit.
        if (!PickPoints(*river, points, grid.bounds().max().y + 1.0f, error))
            return std::nullopt;
    } else {
        for (const glm::vec3& p : points)
            river->RecordCurrentPoint(p);
    }
    river->EndDrawPath();
    if (!RepeatsWithinLimits(*river, limits, error))
        return std::nullopt;
    river->CreateRiverMesh();

    SceneObject* riverObject = object->transform().Find("RiverObject")
                                   ? &object->transform().Find("RiverObject")->gameObject()
                                   : nullptr;
    const MeshFilter* filter = riverObject ? riverObject->GetComponent<MeshFilter>() : nullptr;
    // Covers a missing river object as well as one whose mesh is absent or has no triangles, so
    // the code below can rely on real geometry.
    if (!filter || !filter->sharedMesh || filter->sharedMesh->triangles().empty()) {
        error = "the path gives fewer than two samples; raise --amount-radio";
        return std::nullopt;
    }
    const Mesh& mesh = *filter->sharedMesh;
    const Transform& placement = riverObject->transform();

    RiverBuildResult result;
    result.river.name = mesh.name;
    // Positions leave the object's local space here, because both the OBJ file and ToPixel work in
    // world coordinates. The order is kept, so the triangle indices copied below still fit.
    for (const glm::vec3& v : mesh.vertices())
        result.river.vertices.push_back(placement.TransformPoint(v));
    for (const glm::vec3& n : mesh.normals())
        result.river.normals.push_back(MathUtil::Normalized(placement.TransformDirection(n)));
    // The strip ends in a point: a vertex there touches only faces without area and has no normal
    // of its own. It takes its bank partner's, or straight up.
    for (std::size_t i = 0; i < result.river.normals.size(); ++i) {
        glm::vec3& n = result.river.normals[i];
        if (n != glm::vec3(0.0f))
            continue;
        // Vertices come in bank pairs, so flipping the lowest bit finds the other one: 4 gives 5
        // and 5 gives 4. This relies on an even count. If both normals are zero, the first becomes
        // straight up and the second then copies it.
        const glm::vec3 partner = result.river.normals[i ^ 1u];
        n = partner != glm::vec3(0.0f) ? partner : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    result.river.uv = mesh.uv();
    result.river.triangles = mesh.triangles();
    const float bound = limits.maxDerivedMagnitude;
    for (const glm::vec3& v : result.river.vertices) {
        // Within is false for NaN and infinity too, so this one test catches both oversized and
        // non-finite banks.
        if (!Within(v.x, bound) || !Within(v.y, bound) || !Within(v.z, bound)) {
            error = "the river's banks reach beyond " + std::to_string(static_cast<long long>(bound)) +
                    " world units (or are not finite); check the width, depth and width-curve settings";
            return std::nullopt;
        }
    }
    for (const glm::vec2& t : result.river.uv) {
        if (!Within(t.x, bound) || !Within(t.y, bound)) {
            error = "the river's texture coordinates are not finite numbers of magnitude at most " +
                    std::to_string(static_cast<long long>(bound)) + "; raise --repeat-length";
            return std::nullopt;
        }
    }
    result.material = river->riverMat;
    const int r = data->heightmapResolution();
    // Taken from the terrain data after the river steps, not from the input texture, so changes
    // those steps made to the terrain are included.
    result.heights = data->GetHeights(0, 0, r, r);
    result.preview = Preview(*river, grid, result.river);
    return result;
}

std::vector<std::string> RiverOutputNames() {
    // Has to cover each key EncodeRiverOutputs can return, because OutputFolder refuses to write a
    // name it was not given. river.mtl is listed although it is made only when there is a
    // material, which lets Commit remove a stale one.
    return {"river.obj", "river.mtl", "heightmap.png", "preview.png"};
}

std::map<std::string, std::string> EncodeRiverOutputs(const RiverBuildResult& result, std::string& error) {
    std::map<std::string, std::string> files;
    // Without a material the library name is empty and no river.mtl entry is made, so the two
    // always agree.
    files["river.obj"] = ObjText(result.river, result.material.get(), result.material ? "river.mtl" : "");
    if (result.material)
        files["river.mtl"] = MtlText(*result.material);
    files["heightmap.png"] = HeightmapPng(result.heights, error);
    files["preview.png"] = result.preview.EncodePNG();
    // An empty string marks a failed encoding, and then no files are returned at all, not a
    // partial set. The general message is used only if error is still empty, so callers should
    // pass it in empty.
    if (files["heightmap.png"].empty() || files["preview.png"].empty()) {
        if (error.empty())
            error = "cannot encode the preview image";
        return {};
    }
    return files;
}
