#pragma once

#include <functional>

#include "platform/terrain/GridRect.h"

// What one consumer of a terrain (its collider, its render mesh) has not yet seen:
// the union of the rectangles written since the consumer last took them.
// Made by TerrainData::Subscribe; the data holds it weakly, so a consumer that goes away
// simply stops receiving changes.
class TerrainChanges {
public:
    // Heightmap samples written (columns x, rows y).
    GridRect heights;
    // Texture-weight cells written.
    GridRect alphamaps;
    // Resolution, size, layers or trees changed: the consumer must rebuild whatever it derived.
    bool structure = false;
    // Called by TerrainData::SyncHeightmap while something is pending, so the consumer can
    // bring itself up to date at once instead of at its next poll.
    std::function<void()> onSync;

    bool pending() const { return structure || !heights.empty() || !alphamaps.empty(); }
    // Returns the pending height rectangle and clears it.
    GridRect TakeHeights() {
        GridRect r = heights;
        heights = {};
        return r;
    }
    GridRect TakeAlphamaps() {
        GridRect r = alphamaps;
        alphamaps = {};
        return r;
    }
    bool TakeStructure() {
        bool s = structure;
        structure = false;
        return s;
    }
};
