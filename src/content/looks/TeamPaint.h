#pragma once

#include "platform/core/Component.h"

// Paints its object's renderer in the team colour of the vehicle it belongs to, once the
// spawner has told the vehicle its team (one template serves both teams).
class TeamPaint : public Cloneable<TeamPaint> {
public:
    void Start() override;
};
