#pragma once

#include <cstddef>

// Bounds on the inputs and on the work they imply, so that no input makes a run take unbounded
// memory or time: each is checked before the work it bounds, and a run beyond one fails with a
// message naming it.
struct BuildLimits {
    // Input files are read only up to this size.
    std::size_t maxFileBytes = 16u << 20;
    // Height texture: side in pixels (the carved heightmap is square on the longer side).
    int maxTextureSide = 2048;
    // Preview grid: cells along x and z, and vertices in all.
    int maxGridSide = 2048;
    long long maxGridVertices = 1LL << 20;
    int maxAmountRadio = 1000;
    std::size_t maxPoints = 10000;
    // River samples: (points − 1) × amount radio.
    long long maxSamples = 200000;
    // Point-in-polygon edge tests of the carving: heightmap samples × control points.
    long long maxCarvingTests = 500000000;
    // Largest magnitude of a coordinate, a width, a depth, or a noise factor.
    float maxMagnitude = 1.0e6f;
    // Largest magnitude of what the build derives from them and writes out: a vertex coordinate,
    // a texture coordinate (how often the texture repeats along the river).
    float maxDerivedMagnitude = 1.0e7f;
};
