/*
 * Turns the screen size into canvas units and lists what has to be drawn, bottom first. UISystem
 * walks the same lists backwards to find the topmost hit. Nothing is cached, so each call reads
 * the current screen and object tree.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/ui/Graphic.h"

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace)
        return 1.0f;
    // Mixing the logarithms makes opposite ratios cancel: twice the reference width at half its
    // height, matched at 0.5, gives 2^0 = 1.
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

glm::vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    for (const SceneObject* o = gameObject().ParentObject(); o; o = o->ParentObject()) {
        if (o->GetComponent<Canvas>())
            return false;
    }
    return true;
}

namespace {
void Collect(const SceneObject& object, std::vector<Graphic*>& out) {
    // An inactive object cuts off its whole subtree.
    if (!object.activeInHierarchy())
        return;
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (g->enabled)
            out.push_back(g);
    }
    for (std::size_t i = 0, n = object.ChildCount(); i < n; ++i)
        Collect(object.ChildObject(i), out);
}
}  // namespace

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    Collect(gameObject(), out);
    return out;
}

std::vector<Canvas*> Canvas::ScreenCanvasesInDrawOrder(World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        if (c->enabled && c->renderMode == RenderMode::ScreenSpaceOverlay && c->isRootCanvas())
            out.push_back(c);
    }
    // Stable, so canvases with equal orders keep the order the world returned them in.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}
