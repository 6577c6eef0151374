/*
 * Turns the world's components into the lists one frame is drawn from. The sun is read first; then
 * each enabled mesh renderer goes through tilt, culling, level-of-detail choice and grouping, in
 * that order. Batches hold raw pointers to the meshes and materials found, so a list is good only
 * while those stay alive.
 */
#include "platform/render/DrawList.h"

#include <map>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Frustum.h"
#include "platform/render/GroundTilt.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenSize.h"

namespace {

// One static object, so its address is the same on each call and renderers without a material can
// share a batch, which is keyed by pointer.
const Material& DefaultMaterial() {
    static const Material material;
    return material;
}

}  // namespace

DrawList DrawList::Build(World& world, const RenderView& view, int pictureHeight) {
    DrawList list;
    if (const Light* sun = world.FindObjectOfType<Light>()) {
        list.lightDirection = sun->transform().forward();
        list.lightColor = sun->color * sun->intensity;
        list.ambient = sun->ambient;
    }
    list.lightDirection = glm::normalize(list.lightDirection);

    const Frustum frustum(view.projection * view.view);
    const ScreenSize screen(view, pictureHeight > 0 ? pictureHeight : view.height);
    std::map<std::pair<const Mesh*, const Material*>, std::size_t> slots;
    for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled)
            continue;
        const auto* filter = renderer->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh || filter->sharedMesh->triangles().empty())
            continue;
        const Mesh& fullMesh = *filter->sharedMesh;
        glm::mat4 model = renderer->transform().localToWorldMatrix();
        if (const GroundTilt* tilt = renderer->GetComponentInParent<GroundTilt>(); tilt && tilt->enabled)
            model = tilt->Apply(model);
        // Tested after the tilt, so the box stands where the mesh is shown, not where its object
        // stands.
        if (!frustum.Intersects(fullMesh.bounds().Transformed(model))) {
            ++list.culled;
            continue;
        }
        const Mesh* mesh = &screen.Pick(fullMesh, model);
        const Material* material =
            renderer->sharedMaterial ? renderer->sharedMaterial.get() : &DefaultMaterial();
        auto& batches = material->transparent     ? list.transparent
                        : material->beyondTerrain ? list.beyondTerrain
                                                  : list.opaque;
        // The slot is an index because push_back may move the batches. One map serves the three
        // lists, since a material's flags send it to the same list throughout the build.
        auto [it, added] = slots.try_emplace({mesh, material}, batches.size());
        if (added)
            batches.push_back({mesh, material, {}});
        batches[it->second].models.push_back(model);
    }
    return list;
}
