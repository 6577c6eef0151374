#include "platform/noise/PerlinNoise.h"

#include <algorithm>

#include "platform/noise/GradientNoise.h"

namespace {
// Largest magnitude of the raw noise on a z = 0 slice, measured over 5·10⁷ random points (about
// 1.41); dividing by it maps the noise onto [0, 1] without flattening its peaks.
constexpr double kPeak = 1.42;
}  // namespace

float PerlinNoise::Sample(float x, float y) {
    // Quintic interpolation keeps the slope continuous across lattice cells.
    const double v = GradientNoise::Coherent(x, y, 0.0, 0, NoiseQuality::Best);
    return std::clamp(static_cast<float>(v / kPeak * 0.5 + 0.5), 0.0f, 1.0f);
}
