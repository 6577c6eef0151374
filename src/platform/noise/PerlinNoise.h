#pragma once

// Smooth single-octave 2D gradient noise with values in [0, 1]: 0.5 at integer lattice
// points, continuous in value and slope everywhere. The same (x, y) always gives the same value.
class PerlinNoise {
public:
    static float Sample(float x, float y);
};
