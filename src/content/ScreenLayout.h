#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"

// One interface element's place on a screen canvas: canvas units, origin bottom-left.
struct LayoutSlot {
    std::string name;
    Rect rect;
};
using LayoutTable = std::vector<LayoutSlot>;

// Places interface elements on a screen canvas around the part of the screen that something
// drawn over the game covers (the advert banner). Two columns fill from the top corners down;
// an element that would meet the covered part moves below it. Every screen's table is built
// with it, so a new element only needs its slot in its screen's table.
class ScreenLayout {
public:
    enum class Side { Left, Right };
    static constexpr float kMargin = 32.0f;
    static constexpr float kGap = 16.0f;

    // `covered` in canvas units; empty (zero size) when nothing covers the screen.
    ScreenLayout(glm::vec2 canvas, Rect covered);

    glm::vec2 canvas() const { return canvas_; }
    // The top of the space below the covered part (the canvas top less the margin when it
    // covers nothing at the top).
    float FreeTop() const;
    // The screen less its margins and what the covered part takes from the top.
    Rect FreeArea() const;
    // At most `size`, centred in the free area and never larger than it (panels).
    Rect Centred(glm::vec2 size) const;

    // The width a top column has beside the covered part, from the margin to a gap short of it
    // (the canvas less its margins when nothing covers that corner).
    float Beside(Side side) const;
    // The next `size` in a top column, `inset` from its side, below what the column holds.
    Rect Stack(Side side, glm::vec2 size, float inset = 0.0f);
    // Where the column's content ends (the lowest bottom edge so far).
    float ColumnBottom(Side side) const;

    // `r` moved straight down until it no longer meets the covered part.
    Rect Clear(Rect r) const;
    // True when the two share area (touching edges do not count).
    static bool Overlap(const Rect& a, const Rect& b);
    // True when `r` lies inside the canvas.
    bool OnScreen(const Rect& r) const;
    // A slot's rectangle by name (zero when the table has none).
    static Rect Find(const LayoutTable& table, const std::string& name);

private:
    glm::vec2 canvas_;
    Rect covered_;
    float columnTop_[2];
};
