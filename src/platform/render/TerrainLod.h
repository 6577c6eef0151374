#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Frustum.h"

// The terrain's triangle list for one view. The grid is cut into blocks of kBlock × kBlock quads;
// blocks outside the view are left out, blocks near the eye keep every quad (split as the collider
// splits them) and farther ones use every second sample. Where a coarse block meets a fine one its
// edge cells take in the fine side's middle samples, so the surface has no cracks.
class TerrainLod {
public:
    static constexpr int kBlock = 16;

    struct View {
        glm::vec3 eye{0.0f};     // in the terrain's own space (its base corner at the origin)
        glm::vec3 origin{0.0f};  // the terrain's base corner in the world, for the frustum
        const Frustum* frustum = nullptr;
        float fineDistance = 60.0f;
    };

    // Chooses each block's detail for `view` over a grid of `resolution` samples spaced by `scale`
    // (x and z; y is the height range). Returns true when the triangle list changed.
    bool Update(int resolution, const glm::vec3& scale, const View& view);
    const std::vector<std::uint32_t>& indices() const { return indices_; }

private:
    enum Detail : std::uint8_t { kHidden, kFine, kCoarse };

    Detail At(int bx, int by) const;
    void AddFineBlock(int x0, int y0, int x1, int y1);
    void AddCoarseBlock(int bx, int by, int x0, int y0, int x1, int y1);
    void AddCell(int x0, int y0, int x1, int y1, bool top, bool bottom, bool left, bool right);
    enum Slot : std::uint8_t { kCorner, kMiddle, kUnused };
    static Slot Use(bool middle) { return middle ? kMiddle : kUnused; }
    // Five samples of a triangle's ring: three corners and two optional middles of its sides.
    void AddPolygon(const std::uint32_t* samples, const Slot* slots);
    std::uint32_t Index(int x, int y) const {
        return static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(resolution_) +
               static_cast<std::uint32_t>(x);
    }

    int resolution_ = 0;
    int blocks_ = 0;
    std::vector<Detail> detail_;
    std::vector<Detail> previous_;
    std::vector<std::uint32_t> indices_;
};
