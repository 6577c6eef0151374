#include "platform/render/TerrainLod.h"

#include <algorithm>

TerrainLod::Detail TerrainLod::At(int bx, int by) const {
    if (bx < 0 || by < 0 || bx >= blocks_ || by >= blocks_)
        return kCoarse;  // the map's border needs no stitching
    return detail_[static_cast<std::size_t>(by * blocks_ + bx)];
}

bool TerrainLod::Update(int resolution, const glm::vec3& scale, const View& view) {
    const int quads = resolution - 1;
    const bool resized = resolution != resolution_;
    resolution_ = resolution;
    blocks_ = quads > 0 ? (quads + kBlock - 1) / kBlock : 0;
    detail_.assign(static_cast<std::size_t>(blocks_) * static_cast<std::size_t>(blocks_), kHidden);
    for (int by = 0; by < blocks_; ++by) {
        for (int bx = 0; bx < blocks_; ++bx) {
            const glm::vec3 lo(static_cast<float>(bx * kBlock) * scale.x, 0.0f,
                               static_cast<float>(by * kBlock) * scale.z);
            const glm::vec3 hi(static_cast<float>(std::min((bx + 1) * kBlock, quads)) * scale.x, scale.y,
                               static_cast<float>(std::min((by + 1) * kBlock, quads)) * scale.z);
            Bounds box;
            box.SetMinMax(view.origin + lo, view.origin + hi);
            if (view.frustum && !view.frustum->Intersects(box))
                continue;
            const glm::vec3 nearest = glm::clamp(view.eye, lo, hi);
            detail_[static_cast<std::size_t>(by * blocks_ + bx)] =
                glm::distance(nearest, view.eye) < view.fineDistance ? kFine : kCoarse;
        }
    }
    // Hidden blocks still decide their neighbours' stitching: they count as coarse there.
    if (!resized && detail_ == previous_)
        return false;
    previous_ = detail_;
    indices_.clear();
    for (int by = 0; by < blocks_; ++by) {
        for (int bx = 0; bx < blocks_; ++bx) {
            const int x0 = bx * kBlock, y0 = by * kBlock;
            const int x1 = std::min(x0 + kBlock, quads), y1 = std::min(y0 + kBlock, quads);
            const Detail d = At(bx, by);
            if (d == kFine)
                AddFineBlock(x0, y0, x1, y1);
            else if (d == kCoarse)
                AddCoarseBlock(bx, by, x0, y0, x1, y1);
        }
    }
    return true;
}

void TerrainLod::AddFineBlock(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            AddCell(x, y, x + 1, y + 1, false, false, false, false);
    }
}

void TerrainLod::AddCoarseBlock(int bx, int by, int x0, int y0, int x1, int y1) {
    const bool fineTop = At(bx, by - 1) == kFine, fineBottom = At(bx, by + 1) == kFine;
    const bool fineLeft = At(bx - 1, by) == kFine, fineRight = At(bx + 1, by) == kFine;
    // Cells two quads wide; an odd block ends in a cell one quad wide.
    for (int y = y0; y < y1; y += 2) {
        const int ye = std::min(y + 2, y1);
        for (int x = x0; x < x1; x += 2) {
            const int xe = std::min(x + 2, x1);
            AddCell(x, y, xe, ye, fineTop && y == y0, fineBottom && ye == y1, fineLeft && x == x0,
                    fineRight && xe == x1);
        }
    }
}

// Two triangles sharing the diagonal from (x1, y0) to (x0, y1), as the collider splits a quad. A side
// marked for stitching, two quads long, takes in its middle sample.
void TerrainLod::AddCell(int x0, int y0, int x1, int y1, bool top, bool bottom, bool left, bool right) {
    const std::uint32_t a = Index(x0, y0), b = Index(x1, y0), c = Index(x0, y1), d = Index(x1, y1);
    const bool wide = x1 - x0 == 2, tall = y1 - y0 == 2;
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    // Each triangle's corners in winding order, with the middle samples of its outer sides between.
    const std::uint32_t first[5] = {a, Index(x0, my), c, b, Index(mx, y0)};
    const Slot firstSlots[5] = {kCorner, Use(left && tall), kCorner, kCorner, Use(top && wide)};
    const std::uint32_t second[5] = {b, c, Index(mx, y1), d, Index(x1, my)};
    const Slot secondSlots[5] = {kCorner, kCorner, Use(bottom && wide), kCorner, Use(right && tall)};
    AddPolygon(first, firstSlots);
    AddPolygon(second, secondSlots);
}

// A triangle whose sides may hold middle samples, fanned out from the first of them (a fan from a
// corner would lay a flat triangle along the side that holds it).
void TerrainLod::AddPolygon(const std::uint32_t* samples, const Slot* slots) {
    std::uint32_t ring[5];
    int n = 0, start = 0;
    bool found = false;
    for (int i = 0; i < 5; ++i) {
        if (slots[i] == kUnused)
            continue;
        if (slots[i] == kMiddle && !found) {
            start = n;
            found = true;
        }
        ring[n++] = samples[i];
    }
    for (int i = 1; i + 1 < n; ++i)
        indices_.insert(indices_.end(), {ring[start], ring[(start + i) % n], ring[(start + i + 1) % n]});
}
