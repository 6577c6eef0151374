#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class SceneObject;
class World;

// Small steps shared by the look builders.
namespace LookParts {

// A child of `parent` showing `mesh` in `material`, placed in the parent's frame.
SceneObject* Dress(World& world, SceneObject& parent, const std::string& name,
                   const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                   const glm::vec3& position = glm::vec3(0.0f),
                   const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                   const glm::vec3& scale = glm::vec3(1.0f));
// Makes `node` itself show `mesh` in `material` (no child node), replacing what it showed.
void Draw(SceneObject& node, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material);
// `mesh` with every vertex carried through `frame`: a model built in one frame drawn by a node
// that sits elsewhere, its coarser stand-ins carried alike. The same mesh and frame always give the
// same shared copy.
const std::shared_ptr<Mesh>& InFrame(const Mesh& mesh, const glm::mat4& frame);
// Takes away the looks a tree wore before: objects that only draw go, and any other object
// that draws, or is named in `keep` (nodes other code points at), keeps its node but stops drawing.
void StripOldLooks(World& world, SceneObject& root, const std::vector<const SceneObject*>& keep = {});

}  // namespace LookParts
