/*
 * Places the mesh's stored bounds with the object's own matrix, without the GroundTilt that
 * DrawList::Build adds before culling.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"

Bounds MeshRenderer::worldBounds() const {
    const auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh)
        return {};
    return filter->sharedMesh->bounds().Transformed(transform().localToWorldMatrix());
}
