#include "content/looks/LookParts.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace LookParts {
namespace {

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

void StripOldLooks(World& world, SceneObject& root, const std::vector<const SceneObject*>& keep) {
    std::vector<SceneObject*> doomed;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        SceneObject& o = r->gameObject();
        if (&o != &root && OnlyDraws(o) && std::find(keep.begin(), keep.end(), &o) == keep.end())
            doomed.push_back(&o);
        else
            r->enabled = false;
    }
    for (SceneObject* o : doomed)
        world.DestroyImmediate(o);
}

}  // namespace LookParts
