#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "content/ScreenLayout.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

// Sits on a screen canvas and keeps its elements where the screen's layout table puts them:
// the table is built again whenever the screen's size or its covered part (the advert banner)
// changes, so a resized window or a banner that comes or goes moves the interface at once.
class ResponsiveLayout : public Cloneable<ResponsiveLayout> {
public:
    using Builder = std::function<LayoutTable(glm::vec2 canvas, Rect covered)>;

    Builder table;
    // The elements the table places, by slot name; slots without an element only reserve room.
    std::map<std::string, Ref<RectTransform>> elements;
    // Children of these elements take the element's width on every layout (kill-feed rows).
    std::set<std::string> rowsFollowWidth;

    // The table for the screen as it is now.
    LayoutTable Current() const;
    // Moves every element to its slot.
    void Apply();

    void Start() override;
    void Update() override;

private:
    glm::ivec2 screen_{0};
    Rect covered_;
};
