#pragma once

#include <memory>

#include "platform/render/Mesh.h"

// Small meshes the renderer makes for itself (effects, debug shapes, trees without a model).
namespace BuiltinMeshes {

// A square of side 1 about the origin in the x-y plane, facing +z, texture across it (billboards).
std::shared_ptr<const Mesh> Quad();
// Radius 1 about the origin, outward normals.
std::shared_ptr<const Mesh> Sphere();
// A trunk standing on the origin, about 1.2 high.
std::shared_ptr<const Mesh> TreeTrunk();
// Two stacked cones over the trunk, about 3.6 high.
std::shared_ptr<const Mesh> TreeCrown();

}  // namespace BuiltinMeshes
