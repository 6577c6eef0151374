#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

// Draws its object's MeshFilter mesh with a material.
class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    std::shared_ptr<Material> sharedMaterial;

    // The mesh's bounds in world space; empty (zero size at the origin) without a mesh.
    Bounds worldBounds() const;
};
