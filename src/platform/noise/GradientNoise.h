#pragma once

// Interpolation between lattice points: linear, cubic S-curve 3t² − 2t³, or quintic.
enum class NoiseQuality { Fast, Standard, Best };

// Coherent gradient noise on the integer lattice, computed exactly as libnoise computes it (same
// gradient table, hash, interpolation and order of operations), so a build without the library
// — the browser's — generates the same hills from the same seed, bit for bit.
class GradientNoise {
public:
    // 0 at every integer lattice point, roughly within [−1, 1] elsewhere.
    static double Coherent(double x, double y, double z, int seed, NoiseQuality quality);
    // Brings a coordinate into the range where the lattice arithmetic does not overflow.
    static double ToInt32Range(double n);

private:
    static double AtCorner(double x, double y, double z, int ix, int iy, int iz, int seed);
};
