#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class Canvas;
class RectTransform;

// Something drawn in an interface rectangle; its object needs a RectTransform.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    // Takes part in finding the element under a pointer.
    bool raycastTarget = true;
    // Multiplied into the colour by a control that uses this graphic for its looks.
    glm::vec4 tint{1.0f};

    glm::vec4 DrawColor() const { return color * tint; }
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Whether a screen point lies on this element.
    bool Raycast(glm::vec2 screenPoint) const;
};
