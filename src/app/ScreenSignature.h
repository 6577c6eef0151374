#pragma once

#include <cstddef>

class LocalAdNetwork;
class World;

// A fingerprint of what a screen without a 3D view shows: every drawn interface element's
// text, colour, fill, place and state, the adverts' overlays and the window size. While it
// stays the same, the picture does too and need not be drawn again.
class ScreenSignature {
public:
    static std::size_t Of(World& world, const LocalAdNetwork& ads, int width, int height);
};
