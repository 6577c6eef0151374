#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class RectTransform;

// An arrow at the edge of the screen towards the nearest live enemy of the player while that
// enemy is out of view; hidden while it is in view or the player has no vehicle. Where the edge
// holds a control or a HUD element (or the advert banner), the arrow comes in along its own
// direction towards the middle until it is clear of them.
class EnemyPointer : public Cloneable<EnemyPointer> {
public:
    // A child of a rectangle that covers the screen canvas, with the arrow's text.
    Ref<RectTransform> arrow;
    Ref<Text> glyph;
    // Kept this far inside the screen's edge, in canvas units.
    float margin = 90.0f;
    // The controls and HUD elements the arrow keeps out of (those shown at the time).
    std::vector<Ref<RectTransform>> keepOut;

    // Where on the edge of a `size` screen (origin in the middle) a point at viewport position
    // `v` (z < 0 behind the camera) is shown, and which of eight arrows points there.
    static glm::vec2 EdgePosition(const glm::vec3& v, glm::vec2 size, float margin);
    static std::string ArrowFor(glm::vec2 direction);

    void Update() override;
};
