/*
 * Turns the tree instances of each enabled terrain into batches in a draw list, grouped by mesh
 * and material so that many trees share few entries. For each terrain the prototypes' prefabs are
 * first flattened into parts with matrices relative to the prefab's root. Each tree then takes its
 * prototype's parts, gets one placement matrix, and is tested as a whole against the eye and part
 * by part against the frustum. A part that passes adds its model matrix to the batch of the mesh
 * picked for it.
 */
#include "platform/render/TerrainTrees.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Bounds.h"
#include "platform/render/BuiltinMeshes.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenSize.h"
#include "platform/terrain/Terrain.h"

namespace {

struct Part {
    const Mesh* mesh;
    const Material* material;
    glm::mat4 local;  // relative to the template's root
};

// The materials are function statics, so their addresses stay the same from call to call; batches
// are keyed by those addresses.
const std::vector<Part>& BuiltinParts() {
    static const std::vector<Part> parts = [] {
        static const Material bark = [] {
            Material m;
            m.name = "bark";
            m.color = {0.42f, 0.29f, 0.17f, 1.0f};
            return m;
        }();
        static const Material leaves = [] {
            Material m;
            m.name = "leaves";
            m.color = {0.16f, 0.42f, 0.16f, 1.0f};
            return m;
        }();
        return std::vector<Part>{{BuiltinMeshes::TreeTrunk().get(), &bark, glm::mat4(1.0f)},
                                 {BuiltinMeshes::TreeCrown().get(), &leaves, glm::mat4(1.0f)}};
    }();
    return parts;
}

// Multiplying by the root's inverse cancels the prefab's own placement: with the root at (5, 0, 0)
// and a child at (5, 2, 0), the child's part keeps only the offset (0, 2, 0). A node that draws
// nothing is still searched for children that do.
void Collect(const SceneObject& node, const glm::mat4& rootInverse, std::vector<Part>& out) {
    const auto* filter = node.GetComponent<MeshFilter>();
    const auto* renderer = node.GetComponent<MeshRenderer>();
    if (filter && renderer && renderer->enabled && filter->sharedMesh &&
        !filter->sharedMesh->triangles().empty()) {
        // One shared instance, so parts without a material have the same key and can fall into the
        // same batch.
        static const Material plain;
        const Material* material = renderer->sharedMaterial ? renderer->sharedMaterial.get() : &plain;
        out.push_back(
            {filter->sharedMesh.get(), material, rootInverse * node.transform().localToWorldMatrix()});
    }
    for (int i = 0; i < node.transform().childCount(); ++i)
        Collect(node.transform().GetChild(i)->gameObject(), rootInverse, out);
}

std::vector<Part> PartsOf(const TreePrototype& prototype) {
    std::vector<Part> parts;
    if (const SceneObject* prefab = prototype.prefab.Get())
        Collect(*prefab, prefab->transform().worldToLocalMatrix(), parts);
    // An unset prefab and one without a drawable mesh both arrive here with an empty list.
    return parts.empty() ? BuiltinParts() : parts;
}

// A tree the eye stands in, or all but touches, is left out: a chase camera swinging through a
// crown would otherwise fill the picture with leaves or show a trunk from inside.
constexpr float kEyeClearance = 1.0f;

// A tree's part as placed this frame: its model matrix and the world box around it.
struct Placed {
    glm::mat4 model;
    Bounds box;
};

// Measures from the eye to the nearest point of each box; an axis on which the eye lies within the
// box counts as 0. With extents of 1 around the origin, an eye at x = 1.5 is 0.5 away and too
// close, one at x = 2.5 is 1.5 away and passes.
bool AroundEye(const std::vector<Placed>& tree, const glm::vec3& eye) {
    for (const Placed& part : tree) {
        const glm::vec3 gap = glm::max(glm::abs(eye - part.box.center) - part.box.extents, glm::vec3(0.0f));
        if (glm::length(gap) < kEyeClearance)
            return true;
    }
    return false;
}

}  // namespace

void TerrainTrees::AddTo(World& world, const RenderView& view, DrawList& list, int pictureHeight) {
    const Frustum frustum(view.projection * view.view);
    const ScreenSize screen(view, pictureHeight > 0 ? pictureHeight : view.height);
    // Holds positions in list.opaque, not pointers, because push_back may move the batches. It
    // starts empty, so batches already in the list are not extended.
    std::map<std::pair<const Mesh*, const Material*>, std::size_t> slots;
    std::vector<Placed> placedParts;
    for (Terrain* terrain : world.FindObjectsOfType<Terrain>()) {
        if (!terrain->enabled || !terrain->terrainData)
            continue;
        const TerrainData& data = *terrain->terrainData;
        const auto& prototypes = data.treePrototypes();
        if (data.treeInstances().empty())
            continue;
        // Collected once per terrain and indexed by prototypeIndex, which spares walking a prefab
        // for each tree.
        std::vector<std::vector<Part>> parts;
        for (const TreePrototype& p : prototypes)
            parts.push_back(PartsOf(p));
        const glm::vec3 origin = terrain->GetPosition();
        const glm::vec3 size = data.size();
        for (const TreeInstance& tree : data.treeInstances()) {
            const std::vector<Part>& look =
                tree.prototypeIndex >= 0 && tree.prototypeIndex < static_cast<int>(parts.size())
                    ? parts[static_cast<std::size_t>(tree.prototypeIndex)]
                    : BuiltinParts();
            // x and z are fractions of the terrain: 0.5 on a side of 200 is 100 units from the
            // origin. The height comes from the ground, and position.y is not read.
            const float ground = data.GetInterpolatedHeight(tree.position.x, tree.position.z);
            const glm::vec3 at =
                origin + glm::vec3(tree.position.x * size.x, ground, tree.position.z * size.z);
            // The calls read in reverse: a part is scaled first, then turned about the vertical,
            // then moved.
            glm::mat4 placed = glm::translate(glm::mat4(1.0f), at);
            placed = glm::rotate(placed, tree.rotation, glm::vec3(0, 1, 0));
            placed = glm::scale(placed, glm::vec3(tree.widthScale, tree.heightScale, tree.widthScale));
            placedParts.clear();
            for (const Part& part : look) {
                const glm::mat4 model = placed * part.local;
                placedParts.push_back({model, part.mesh->bounds().Transformed(model)});
            }
            // Decided before any part is listed, so a trunk never stays behind without its crown.
            if (AroundEye(placedParts, view.eye)) {
                list.culled += static_cast<int>(look.size());
                continue;
            }
            for (std::size_t i = 0; i < look.size(); ++i) {
                const Part& part = look[i];
                const glm::mat4& model = placedParts[i].model;
                if (!frustum.Intersects(placedParts[i].box)) {
                    ++list.culled;
                    continue;
                }
                // The batch is keyed by the picked mesh, so the same part at two levels of detail
                // lands in two batches.
                const Mesh* mesh = &screen.Pick(*part.mesh, model);
                // The current size is the index the new batch will have, which holds only because
                // the push follows at once.
                auto [it, added] = slots.try_emplace({mesh, part.material}, list.opaque.size());
                if (added)
                    list.opaque.push_back({mesh, part.material, {}});
                list.opaque[it->second].models.push_back(model);
            }
        }
    }
}
