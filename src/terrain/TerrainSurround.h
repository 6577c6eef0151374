#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class TerrainData;

// The land beyond the battlefield's edges, drawn only: it carries the tile's border heights
// outward and lets them settle into a gently rolling plain, so a view past an edge shows ground
// to the horizon rather than the empty sky under the tile. Nothing collides with it: whatever
// crosses an edge still meets the kill boundary there.
// Built at the start from the active terrain, in the ground material of the layer it wears.
class TerrainSurround : public Cloneable<TerrainSurround> {
public:
    // Ground materials by terrain layer texture id; with none for the tile's layer, plain white.
    std::vector<std::shared_ptr<Material>> materials;

    void Start() override;

    // The surround of `data` in the terrain's own space (its base corner at the origin). Its inner
    // edge runs through every border sample of the tile at the sample's height, so the two meet
    // without a gap; far out it reaches `kReach` units past the edges.
    static std::shared_ptr<Mesh> BuildMesh(const TerrainData& data);
    static constexpr float kReach = 700.0f;
};
