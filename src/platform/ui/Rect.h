#pragma once

#include <glm/glm.hpp>

// An axis-aligned rectangle: corner (x, y) at the bottom-left, y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 size() const { return {width, height}; }
    // Edges included.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    // True when the two share area (touching edges and empty rectangles do not count).
    bool Overlaps(const Rect& o) const {
        if (width <= 0.0f || height <= 0.0f || o.width <= 0.0f || o.height <= 0.0f)
            return false;
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};
