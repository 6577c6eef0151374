#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Text;

// Tells the player, while the vehicle lives within `margin` of the battlefield's edge, that it is
// about to leave the field (past the edge the kill boundary stands).
class EdgeWarning : public Cloneable<EdgeWarning> {
public:
    Ref<Text> warning;
    float margin = 10.0f;

    void Start() override;
    void Update() override;
};
