/*
 * Computes rectangles by recursion up the parents: CanvasRect climbs to a root, then InParent
 * places each level in the one above. ScreenRect scales the result to pixels and rect()
 * re-expresses it around the pivot. Nothing is stored, so a changed anchor or size shows on the
 * next call, at the cost of a walk per call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Layers.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

RectTransform* RectTransform::Create(World& world, std::string name, Transform* parent) {
    SceneObject* object = world.CreateObject(std::move(name), parent);
    object->layer = Layers::UI;
    return object->AddComponent<RectTransform>();
}

Rect RectTransform::rect() const {
    const glm::vec2 size = CanvasRect().size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

bool RectTransform::IsScreenRoot() const {
    const Canvas* c = GetComponent<Canvas>();
    // The render mode first: a world canvas (every robot's label) needs no walk up its parents.
    return c && c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay && c->isRootCanvas();
}

RectTransform* RectTransform::parentRect() const {
    // A screen root ends the climb even when its object has a parent with a rectangle.
    if (IsScreenRoot())
        return nullptr;
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // Keeps going after a match, so the last canvas found is the outermost.
    for (const SceneObject* o = &gameObject(); o; o = o->ParentObject()) {
        if (Canvas* c = o->GetComponent<Canvas>())
            found = c;
    }
    return found;
}

Rect RectTransform::CanvasRect() const {
    if (IsScreenRoot()) {
        const glm::vec2 size = GetComponent<Canvas>()->size();
        return {0.0f, 0.0f, size.x, size.y};
    }
    const RectTransform* parent = parentRect();
    if (!parent) {
        // A root of its own (a world canvas): laid out around its Transform's origin.
        return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
    }
    return InParent(parent->CanvasRect());
}

Rect RectTransform::InParent(const Rect& p) const {
    // In a 200 by 100 parent at (0, 0), anchors 0 to 1, sizeDelta -20, a centred pivot and no
    // offset give size (180, 80), pivot at (100, 50) and corner (10, 10).
    const glm::vec2 lo = p.min() + anchorMin * p.size();
    const glm::vec2 hi = p.min() + anchorMax * p.size();
    const glm::vec2 size = hi - lo + sizeDelta;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    const glm::vec2 corner = pivotAt - pivot * size;
    return {corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = rootCanvas();
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    const Rect r = CanvasRect();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}
