#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

// Holds the mesh its object shows. Copies of a template share the mesh.
class MeshFilter : public Cloneable<MeshFilter> {
public:
    std::shared_ptr<Mesh> sharedMesh;
};
