/*
 * Hangs meshes and materials on scene nodes, bakes copies of meshes moved into another frame, and
 * clears away renderers a tree already has. Dress makes a new child to draw on, while Draw reuses
 * the node and whatever filter and renderer it already has. InFrame keeps its copies in a
 * function-wide cache, so nodes asking for the same mesh and frame share one copy. StripOldLooks
 * has to run before Dress on the same root, since a freshly dressed child only draws and would be
 * stripped as well.
 */
#include "content/looks/LookParts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace LookParts {
namespace {

// True for a leaf whose components are all transforms, mesh filters or mesh renderers. A single
// collider, script or child makes it false, because destroying the object would then lose more
// than a picture.
bool OnlyDraws(const SceneObject& o) {
    if (o.ChildCount() > 0)
        return false;
    for (const auto& c : o.components()) {
        if (!dynamic_cast<const Transform*>(c.get()) && !dynamic_cast<const MeshFilter*>(c.get()) &&
            !dynamic_cast<const MeshRenderer*>(c.get()))
            return false;
    }
    return true;
}

}  // namespace

SceneObject* Dress(World& world, SceneObject& parent, const std::string& name,
                   const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                   const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    SceneObject* o = world.CreateObject(name, &parent.transform());
    o->layer = parent.layer;
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalRotation(rotation);
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshFilter>()->sharedMesh = mesh;
    o->AddComponent<MeshRenderer>()->sharedMaterial = material;
    return o;
}

void Draw(SceneObject& node, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material) {
    auto* filter = node.GetComponent<MeshFilter>();
    if (!filter)
        filter = node.AddComponent<MeshFilter>();
    filter->sharedMesh = mesh;
    auto* renderer = node.GetComponent<MeshRenderer>();
    if (!renderer)
        renderer = node.AddComponent<MeshRenderer>();
    renderer->sharedMaterial = material;
    renderer->enabled = true;
}

const std::shared_ptr<Mesh>& InFrame(const Mesh& mesh, const glm::mat4& frame) {
    using Key = std::pair<std::uint64_t, std::array<float, 16>>;
    // Keyed by the mesh's uid and the sixteen floats of the frame, compared exactly, so frames
    // that differ by a rounding error get separate copies. Entries stay for the life of the
    // program.
    static std::map<Key, std::shared_ptr<Mesh>> made;
    Key key{mesh.uid(), {}};
    std::copy(glm::value_ptr(frame), glm::value_ptr(frame) + 16, key.second.begin());
    // A new key gets an empty pointer here, which is filled below. The reference stays good while
    // the recursive calls add entries, because std::map does not move its elements on insertion.
    std::shared_ptr<Mesh>& out = made[key];
    if (out)
        return out;
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale. The
    // frame must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(frame)));
    std::vector<glm::vec3> vertices, normals;
    for (const glm::vec3& v : mesh.vertices())
        vertices.push_back(glm::vec3(frame * glm::vec4(v, 1.0f)));
    for (const glm::vec3& n : mesh.normals())
        normals.push_back(glm::normalize(normalMatrix * n));
    std::vector<int> triangles = mesh.triangles();
    // A mirroring frame turns the winding over; swap to keep faces outward.
    if (glm::determinant(glm::mat3(frame)) < 0.0f)
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
            std::swap(triangles[i + 1], triangles[i + 2]);
    out = std::make_shared<Mesh>();
    out->name = mesh.name;
    out->SetVertices(std::move(vertices));
    out->SetNormals(std::move(normals));
    out->SetUVs(mesh.uv());
    out->SetColors(mesh.colors());
    out->SetTriangles(std::move(triangles));
    if (!mesh.tangents().empty())
        out->RecalculateTangents();
    out->RecalculateBounds();
    std::vector<Mesh::Coarser> coarser;
    // Each coarser level goes through InFrame itself, so it is cached under its own uid.
    for (const Mesh::Coarser& level : mesh.coarser())
        coarser.push_back({InFrame(*level.mesh, frame), level.belowPixels});
    out->SetCoarser(std::move(coarser));
    return out;
}

void StripOldLooks(World& world, SceneObject& root, const std::vector<const SceneObject*>& keep) {
    std::vector<SceneObject*> doomed;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        SceneObject& o = r->gameObject();
        if (&o != &root && OnlyDraws(o) && std::find(keep.begin(), keep.end(), &o) == keep.end())
            doomed.push_back(&o);
        else
            r->enabled = false;
    }
    // Objects are destroyed only after the walk, so no renderer still to be visited disappears. A
    // node whose only child is doomed still had that child when tested, so it stays with its
    // renderer off.
    for (SceneObject* o : doomed)
        world.DestroyImmediate(o);
}

}  // namespace LookParts
