#pragma once

#include <algorithm>

// A rectangle of grid cells: columns [x, x + width), rows [y, y + height).
struct GridRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int xMax() const { return x + width; }
    int yMax() const { return y + height; }
    bool Contains(int column, int row) const {
        return column >= x && column < xMax() && row >= y && row < yMax();
    }

    // The smallest rectangle holding both; an empty side is ignored.
    static GridRect Union(const GridRect& a, const GridRect& b) {
        if (a.empty())
            return b;
        if (b.empty())
            return a;
        int x0 = std::min(a.x, b.x);
        int y0 = std::min(a.y, b.y);
        return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
    }

    friend bool operator==(const GridRect&, const GridRect&) = default;
};
