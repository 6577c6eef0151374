#include "platform/noise/GradientNoise.h"

#include <cstdint>

// libnoise's headers alone (the gradient table and inline interpolation), which any build has:
// they come from the -dev package and do not depend on the architecture.
#include <libnoise/interp.h>
#include <libnoise/noisegen.h>
#include <libnoise/vectortable.h>

namespace {
// The lattice hash's multipliers.
constexpr std::uint32_t kX = 1619, kY = 31337, kZ = 6971, kSeed = 1013;

int Floor(double v) {
    return v > 0.0 ? static_cast<int>(v) : static_cast<int>(v) - 1;
}
double Lerp(double a, double b, double t) {
    return noise::LinearInterp(a, b, t);
}
double Blend(double t, NoiseQuality quality) {
    switch (quality) {
        case NoiseQuality::Fast:
            return t;
        case NoiseQuality::Standard:
            return noise::SCurve3(t);
        case NoiseQuality::Best:
            return noise::SCurve5(t);
    }
    return t;
}
}  // namespace

double GradientNoise::ToInt32Range(double n) {
    return noise::MakeInt32Range(n);
}

double GradientNoise::AtCorner(double x, double y, double z, int ix, int iy, int iz, int seed) {
    // The hash wraps in 32 bits; unsigned arithmetic wraps the same way without undefined overflow.
    const std::uint32_t sum = kX * static_cast<std::uint32_t>(ix) + kY * static_cast<std::uint32_t>(iy) +
                              kZ * static_cast<std::uint32_t>(iz) + kSeed * static_cast<std::uint32_t>(seed);
    // The shift is arithmetic on the signed value: negative sums bring ones in from the top.
    const auto hashed = static_cast<std::int32_t>(sum);
    const std::int32_t mixed = hashed ^ (hashed >> 8);
    const int index = (mixed & 0xff) << 2;
    const double gx = noise::g_randomVectors[index];
    const double gy = noise::g_randomVectors[index + 1];
    const double gz = noise::g_randomVectors[index + 2];
    return ((gx * (x - static_cast<double>(ix))) + (gy * (y - static_cast<double>(iy))) +
            (gz * (z - static_cast<double>(iz)))) *
           2.12;
}

double GradientNoise::Coherent(double x, double y, double z, int seed, NoiseQuality quality) {
    const int x0 = Floor(x), x1 = x0 + 1;
    const int y0 = Floor(y), y1 = y0 + 1;
    const int z0 = Floor(z), z1 = z0 + 1;
    const double xs = Blend(x - static_cast<double>(x0), quality);
    const double ys = Blend(y - static_cast<double>(y0), quality);
    const double zs = Blend(z - static_cast<double>(z0), quality);

    const double ix0 = Lerp(AtCorner(x, y, z, x0, y0, z0, seed), AtCorner(x, y, z, x1, y0, z0, seed), xs);
    const double ix1 = Lerp(AtCorner(x, y, z, x0, y1, z0, seed), AtCorner(x, y, z, x1, y1, z0, seed), xs);
    const double iy0 = Lerp(ix0, ix1, ys);
    const double jx0 = Lerp(AtCorner(x, y, z, x0, y0, z1, seed), AtCorner(x, y, z, x1, y0, z1, seed), xs);
    const double jx1 = Lerp(AtCorner(x, y, z, x0, y1, z1, seed), AtCorner(x, y, z, x1, y1, z1, seed), xs);
    const double iy1 = Lerp(jx0, jx1, ys);
    return Lerp(iy0, iy1, zs);
}
