/*
 * Runs the part of a frame that is the same for every implementation: it adopts the main camera,
 * gathers the world, trees, explosions and optional debug spheres into one draw list, and passes
 * that to the subclass's Draw. The camera comes first because the list is built from the view.
 */
#include "platform/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/debug/DebugDraw.h"
#include "platform/render/BuiltinMeshes.h"
#include "platform/render/TerrainTrees.h"

void Renderer::FollowMainCamera() {
    const Camera* camera = Camera::main();
    if (!camera)
        return;
    view.view = camera->ViewMatrix();
    view.projection = camera->ProjectionMatrix();
    view.eye = camera->transform().position();
}

void Renderer::Render(World& world) {
    // A skipped frame keeps the previous stats and the debug shapes recorded so far.
    if (skipDraw)
        return;
    FollowMainCamera();
    DrawList list = DrawList::Build(world, view, PictureHeight());
    TerrainTrees::AddTo(world, view, list, PictureHeight());
    explosions.AddTo(world, view, list);
    if (debugView) {
        // Sized before the loop because the list keeps pointers to these materials; growing the
        // vector while filling it could leave them dangling.
        debugMaterials_.resize(DebugDraw::Spheres().size());
        for (std::size_t i = 0; i < DebugDraw::Spheres().size(); ++i) {
            const DebugSphere& s = DebugDraw::Spheres()[i];
            debugMaterials_[i].unlit = true;
            debugMaterials_[i].color = s.color;
            list.opaque.push_back(
                {BuiltinMeshes::Sphere().get(),
                 &debugMaterials_[i],
                 {glm::scale(glm::translate(glm::mat4(1.0f), s.center), glm::vec3(s.radius))}});
        }
    }
    stats_ = {};
    stats_.culled = list.culled;
    Draw(world, list, stats_);
    if (debugView)
        DebugDraw::Clear();
}
