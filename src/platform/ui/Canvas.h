#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class Graphic;

// The root of an interface tree. A screen canvas spans the screen and scales its units from a
// reference resolution; a world canvas is laid out in its Transform's local plane.
class Canvas final : public Cloneable<Canvas> {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    // 0 scales by the width ratio, 1 by the height ratio, between them geometrically.
    float matchWidthOrHeight = 0.5f;
    // Higher orders are drawn later, on top.
    int sortingOrder = 0;

    // Pixels per canvas unit: from the screen for a screen canvas, 1 for a world canvas.
    float scaleFactor() const;
    // A screen canvas's size in its own units.
    glm::vec2 size() const;
    bool isRootCanvas() const;

    // Every enabled graphic on an active object below this canvas, in drawing order:
    // depth-first in child order, so later siblings and children come on top.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // The enabled root screen canvases of the current world, bottom first.
    static std::vector<Canvas*> ScreenCanvasesInDrawOrder(World& world);
};
