/*
 * Positions canvas elements from a table that is computed on demand. Start applies it once; Update
 * compares the screen's size and covered rectangle with those the last Apply stored and applies
 * again only on a difference. Current converts the covered rectangle to canvas units before it
 * calls the table builder.
 */
#include "content/ResponsiveLayout.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"

LayoutTable ResponsiveLayout::Current() const {
    const Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !table)
        return {};
    // Dividing by the scale factor turns screen units into canvas units: at a factor of 2, a cover
    // 200 high becomes 100.
    const float s = canvas->scaleFactor();
    const Rect c = Screen::covered();
    return table(canvas->size(), {c.x / s, c.y / s, c.width / s, c.height / s});
}

void ResponsiveLayout::Apply() {
    screen_ = {Screen::width(), Screen::height()};
    covered_ = Screen::covered();
    for (const LayoutSlot& slot : Current()) {
        const auto it = elements.find(slot.name);
        if (it == elements.end() || !it->second)
            continue;
        RectTransform* e = it->second.Get();
        const RectTransform* parent = e->parentRect();
        // Slots are in canvas coordinates, so the parent's corner is subtracted. A parent that has
        // a slot itself must come earlier in the table than its children.
        const glm::vec2 origin = parent ? parent->CanvasRect().min() : glm::vec2(0.0f);
        e->SetAnchors({0, 0}, {0, 0});
        e->pivot = {0, 0};
        e->anchoredPosition = slot.rect.min() - origin;
        e->sizeDelta = slot.rect.size();
        if (rowsFollowWidth.count(slot.name)) {
            for (std::size_t i = 0, n = e->gameObject().ChildCount(); i < n; ++i) {
                if (auto* row = e->gameObject().ChildObject(i).GetComponent<RectTransform>())
                    row->sizeDelta.x = slot.rect.width;
            }
        }
    }
}

void ResponsiveLayout::Start() {
    Apply();
}

void ResponsiveLayout::Update() {
    const Rect c = Screen::covered();
    const bool moved =
        c.x != covered_.x || c.y != covered_.y || c.width != covered_.width || c.height != covered_.height;
    if (moved || screen_ != glm::ivec2(Screen::width(), Screen::height()))
        Apply();
}
