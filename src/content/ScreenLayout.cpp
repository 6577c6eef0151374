/*
 * Works out rectangles in canvas units that keep clear of a covered part of the screen. Most
 * methods only derive a result from the stored canvas and cover, but Stack also lowers its side's
 * column top, so the order of its calls is the order down the screen.
 */
#include "content/ScreenLayout.h"

#include <algorithm>

ScreenLayout::ScreenLayout(glm::vec2 canvas, Rect covered)
    : canvas_(canvas), covered_(covered), columnTop_{canvas.y - kMargin, canvas.y - kMargin} {}

float ScreenLayout::FreeTop() const {
    const float top = canvas_.y - kMargin;
    // A cover counts only if it has area and reaches within one unit of the canvas top; one lower
    // down leaves the full height here, though Clear still avoids it.
    if (covered_.width <= 0.0f || covered_.height <= 0.0f || covered_.max().y < canvas_.y - 1.0f)
        return top;
    return std::min(top, covered_.y - kGap);
}

Rect ScreenLayout::FreeArea() const {
    return {kMargin, kMargin, canvas_.x - 2.0f * kMargin, FreeTop() - kMargin};
}

Rect ScreenLayout::Centred(glm::vec2 size) const {
    const Rect free = FreeArea();
    const glm::vec2 s = glm::min(size, free.size());
    return {free.center().x - s.x * 0.5f, free.center().y - s.y * 0.5f, s.x, s.y};
}

float ScreenLayout::Beside(Side side) const {
    const float full = canvas_.x - 2.0f * kMargin;
    if (FreeTop() >= canvas_.y - kMargin)
        return full;
    // With a cover starting at x = 600, the left column gets 600 - 16 - 32 = 552.
    const float room =
        side == Side::Left ? covered_.x - kGap - kMargin : canvas_.x - kMargin - covered_.max().x - kGap;
    return std::clamp(room, 0.0f, full);
}

Rect ScreenLayout::Stack(Side side, glm::vec2 size, float inset) {
    float& top = columnTop_[side == Side::Left ? 0 : 1];
    const float x = side == Side::Left ? kMargin + inset : canvas_.x - kMargin - inset - size.x;
    const Rect r = Clear({x, top - size.y, size.x, size.y});
    // Clear may have dropped the rectangle below the cover, so the column continues from where it
    // landed.
    top = r.y - kGap;
    return r;
}

float ScreenLayout::ColumnBottom(Side side) const {
    // Stack leaves the top one gap below its last rectangle; adding the gap back gives that
    // rectangle's bottom edge.
    return columnTop_[side == Side::Left ? 0 : 1] + kGap;
}

Rect ScreenLayout::Clear(Rect r) const {
    if (!Overlap(r, covered_))
        return r;
    r.y = covered_.y - kGap - r.height;
    return r;
}

bool ScreenLayout::Overlap(const Rect& a, const Rect& b) {
    return a.Overlaps(b);
}

bool ScreenLayout::OnScreen(const Rect& r) const {
    constexpr float kSlack = 0.5f;
    return r.x >= -kSlack && r.y >= -kSlack && r.max().x <= canvas_.x + kSlack &&
           r.max().y <= canvas_.y + kSlack;
}

Rect ScreenLayout::Find(const LayoutTable& table, const std::string& name) {
    const auto it =
        std::find_if(table.begin(), table.end(), [&](const LayoutSlot& s) { return s.name == name; });
    return it == table.end() ? Rect{} : it->rect;
}
