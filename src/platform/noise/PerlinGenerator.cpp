#include "platform/noise/PerlinGenerator.h"

#include <algorithm>

NoiseQuality PerlinGenerator::quality() const {
    switch (module_.GetNoiseQuality()) {
        case noise::QUALITY_FAST:
            return NoiseQuality::Fast;
        case noise::QUALITY_BEST:
            return NoiseQuality::Best;
        default:
            return NoiseQuality::Standard;
    }
}

void PerlinGenerator::SetOctaveCount(int octaves) {
    // The module throws outside its range; callers get the nearest supported count instead.
    module_.SetOctaveCount(std::clamp(octaves, 1, noise::module::PERLIN_MAX_OCTAVE));
}

void PerlinGenerator::SetQuality(NoiseQuality quality) {
    switch (quality) {
        case NoiseQuality::Fast:
            module_.SetNoiseQuality(noise::QUALITY_FAST);
            break;
        case NoiseQuality::Standard:
            module_.SetNoiseQuality(noise::QUALITY_STD);
            break;
        case NoiseQuality::Best:
            module_.SetNoiseQuality(noise::QUALITY_BEST);
            break;
    }
}
