#pragma once

#include <array>
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

// Paints its object in the team colour of the vehicle it belongs to, once the spawner has told
// the vehicle its team (one template serves both teams): by the team's own mesh when `meshes`
// holds them (index 0 team 0, index 1 any other team), otherwise by the team material.
class TeamPaint : public Cloneable<TeamPaint> {
public:
    std::array<std::shared_ptr<Mesh>, 2> meshes;

    void Start() override;
};
