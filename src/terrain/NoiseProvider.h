#pragma once

#include "platform/noise/PerlinGenerator.h"
#include "terrain/INoiseProvider.h"

// Six octaves of Perlin noise (frequency 1, lacunarity 2, persistence 0.5, cubic S-curve),
// mapped from about [−1, 1] onto about [0, 1]; 0.5 at integer lattice points.
class NoiseProvider : public INoiseProvider {
public:
    // Seeded with the whole seconds since 1970-01-01 UTC.
    NoiseProvider();
    explicit NoiseProvider(int seed);

    float GetValue(float x, float z) const override;

    // The whole seconds elapsed since 1970-01-01 00:00:00 UTC, truncated to int.
    static int SeedFromClock();

    PerlinGenerator PerlinNoiseGenerator;
};
