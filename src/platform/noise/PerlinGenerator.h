#pragma once

#include <libnoise/module/perlin.h>

// Interpolation between lattice points: linear, cubic S-curve 3t² − 2t³, or quintic.
enum class NoiseQuality { Fast, Standard, Best };

// Multi-octave coherent gradient noise: octave k samples the noise at frequency × lacunarity^k
// with seed + k and weighs it by persistence^k. Values lie roughly in [−1, 1], 0 at integer
// lattice points.
class PerlinGenerator {
public:
    double frequency() const { return module_.GetFrequency(); }
    double lacunarity() const { return module_.GetLacunarity(); }
    double persistence() const { return module_.GetPersistence(); }
    int octaveCount() const { return module_.GetOctaveCount(); }
    NoiseQuality quality() const;
    int seed() const { return module_.GetSeed(); }

    void SetFrequency(double frequency) { module_.SetFrequency(frequency); }
    void SetLacunarity(double lacunarity) { module_.SetLacunarity(lacunarity); }
    void SetPersistence(double persistence) { module_.SetPersistence(persistence); }
    // Clamped to [1, 30], the range the generator supports.
    void SetOctaveCount(int octaves);
    void SetQuality(NoiseQuality quality);
    void SetSeed(int seed) { module_.SetSeed(seed); }

    double GetValue(double x, double y, double z) const { return module_.GetValue(x, y, z); }

private:
    noise::module::Perlin module_;
};
