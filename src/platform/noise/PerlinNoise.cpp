#include "platform/noise/PerlinNoise.h"

#include <algorithm>
#include <cmath>

#include "platform/noise/GradientNoise.h"

namespace {
// Largest magnitude of the raw noise on a z = 0 slice, measured over 5·10⁷ random points (about
// 1.41); dividing by it maps the noise onto [0, 1] without flattening its peaks.
constexpr double kPeak = 1.42;
}  // namespace

float PerlinNoise::Sample(float x, float y) {
    // Quintic interpolation keeps the slope continuous across lattice cells. Far coordinates are
    // wrapped first, as the octave generator does (the lattice cell is an int); one that is not a
    // number at all reads as 0.
    auto wrap = [](float c) { return std::isfinite(c) ? GradientNoise::ToInt32Range(c) : 0.0; };
    const double v = GradientNoise::Coherent(wrap(x), wrap(y), 0.0, 0, NoiseQuality::Best);
    return std::clamp(static_cast<float>(v / kPeak * 0.5 + 0.5), 0.0f, 1.0f);
}
