#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

class Canvas;

// The 2D layout of an interface element, beside its object's Transform. The rectangle is
// placed in the parent's rectangle: the anchors mark fractions of the parent, `sizeDelta` is
// the size beyond the anchors' span, and `anchoredPosition` moves the pivot away from the
// anchor point the pivot picks between the anchors.
class RectTransform final : public Cloneable<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // A new object with a RectTransform on the interface layer.
    static RectTransform* Create(World& world, std::string name, Transform* parent = nullptr);

    // Size and corner relative to the pivot, in the canvas's units.
    Rect rect() const;
    // In the root canvas's units, origin at its bottom-left (a screen canvas spans the screen).
    Rect CanvasRect() const;
    // Laid out inside `parent` (the parent's CanvasRect): for callers that already hold it.
    Rect InParent(const Rect& parent) const;
    // In screen pixels, origin bottom-left; meaningful under a screen-space canvas.
    Rect ScreenRect() const;

    // The rectangle this one is laid out in; null for a root.
    RectTransform* parentRect() const;
    // The outermost canvas at or above this element, or null.
    Canvas* rootCanvas() const;

    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

private:
    bool IsScreenRoot() const;
};
