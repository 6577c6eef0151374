/*
 * Keeps a fixed table of sky and hill colours and shapes, one entry per map and one for the menu,
 * and copies the chosen entry into a Backdrop.
 */
#include "content/looks/Landscapes.h"

#include "platform/ui/Backdrop.h"

namespace Landscapes {

namespace {

using Hills = Backdrop::Hills;

struct Look {
    glm::vec4 skyTop, skyHorizon;
    Hills far, near;
};

// Grass, desert, snow, then the menu's.
const Look kLooks[] = {
    {{0.3f, 0.52f, 0.88f, 1},
     {0.72f, 0.84f, 0.97f, 1},
     Hills{{0.35f, 0.5f, 0.4f, 1}, 0.55f, 0.08f, 0.8f, 0.2f, 0.02f},
     Hills{{0.3f, 0.62f, 0.25f, 1}, 0.36f, 0.07f, 1.4f, 0.6f, 0.025f}},
    {{0.45f, 0.62f, 0.88f, 1},
     {0.9f, 0.86f, 0.76f, 1},
     Hills{{0.8f, 0.6f, 0.4f, 1}, 0.5f, 0.06f, 0.7f, 0.1f, 0.01f},
     Hills{{0.88f, 0.72f, 0.42f, 1}, 0.34f, 0.05f, 1.1f, 0.45f, 0.008f}},
    {{0.42f, 0.52f, 0.75f, 1},
     {0.8f, 0.85f, 0.93f, 1},
     Hills{{0.66f, 0.72f, 0.84f, 1}, 0.55f, 0.1f, 0.9f, 0.3f, 0.03f},
     Hills{{0.95f, 0.97f, 1.0f, 1}, 0.36f, 0.08f, 1.3f, 0.7f, 0.03f}},
    {{0.16f, 0.3f, 0.52f, 1},
     {0.55f, 0.72f, 0.7f, 1},
     Hills{{0.27f, 0.42f, 0.36f, 1}, 0.38f, 0.06f, 0.9f, 0.15f, 0.02f},
     Hills{{0.22f, 0.4f, 0.22f, 1}, 0.24f, 0.05f, 1.6f, 0.5f, 0.02f}},
};

}  // namespace

void Dress(Backdrop& b, int map) {
    // Numbers outside 0 to 2, kMenu included, select entry 3, the menu's; unlike
    // GroundTextures::ForMap, 3 does not wrap round to grass. A new map needs its entry before the
    // menu's, and both the limit and the fallback index moved up.
    const Look& look = kLooks[map >= 0 && map < 3 ? map : 3];
    b.skyTop = look.skyTop;
    b.skyHorizon = look.skyHorizon;
    b.hills = {look.far, look.near};
}

}  // namespace Landscapes
