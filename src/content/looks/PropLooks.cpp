/*
 * Gives shells, crates, the plane and trees their drawn parts from the meshes and materials of
 * LookMeshes and LookMaterials. The Attach functions first strip what the root drew before and
 * then add one child through LookParts::Dress; the other order would strip the new child too.
 * Trees are created here as templates and draw on their own node, with no child.
 */
#include "content/looks/PropLooks.h"

#include "content/looks/LookMaterials.h"
#include "content/looks/LookMeshes.h"
#include "content/looks/LookParts.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace PropLooks {

// Type 0 gets the cannon shell and every other value the tracer. The scale sits on the child, so
// the root and its collider keep their size.
void AttachShellLooks(World& world, SceneObject& shellRoot, int type) {
    LookParts::StripOldLooks(world, shellRoot);
    // Drawn a little larger than the collider so a shot can be followed in flight.
    if (type == 0) {
        LookParts::Dress(world, shellRoot, "shellLook", LookMeshes::CannonShell(), LookMaterials::Painted(),
                         {}, glm::quat(1, 0, 0, 0), glm::vec3(0.22f));
    } else {
        LookParts::Dress(world, shellRoot, "tracerLook", LookMeshes::Tracer(), LookMaterials::Glow(), {},
                         glm::quat(1, 0, 0, 0), glm::vec3(0.12f));
    }
}

void AttachCrateLooks(World& world, SceneObject& crateRoot) {
    LookParts::StripOldLooks(world, crateRoot);
    LookParts::Dress(world, crateRoot, "crateLook", LookMeshes::Crate(), LookMaterials::Painted());
}

void AttachPlaneLooks(World& world, SceneObject& planeRoot) {
    LookParts::StripOldLooks(world, planeRoot);
    LookParts::Dress(world, planeRoot, "planeLook", LookMeshes::Plane(), LookMaterials::Painted(), {},
                     glm::quat(1, 0, 0, 0), glm::vec3(1.5f));
}

// The order of the result is fixed, pine at index 0 and broadleaf at index 1, which matters to a
// caller that picks trees by index.
std::vector<SceneObject*> BuildTreeTemplates(World& world) {
    std::vector<SceneObject*> trees;
    for (const auto& [name, mesh] :
         {std::pair{"Pine", LookMeshes::Pine()}, std::pair{"Broadleaf", LookMeshes::Broadleaf()}}) {
        SceneObject* tree = world.CreateTemplate(name);
        tree->AddComponent<MeshFilter>()->sharedMesh = mesh;
        tree->AddComponent<MeshRenderer>()->sharedMaterial = LookMaterials::Painted();
        trees.push_back(tree);
    }
    return trees;
}

}  // namespace PropLooks
