/*
 * Paints one 256 by 256 ground texture per map from integer hashes and keeps it for the rest of
 * the process. A request passes from ForLayer to ForMap, which wraps the map number and, on first
 * use, has Paint colour every pixel with that map's function. These functions layer Fbm for the
 * large shapes with a per-pixel Hash for grain. The noise lattices wrap at the tile's edge and the
 * seeds are constants, so tiles join without a seam and look the same in every run.
 */
#include "content/looks/GroundTextures.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace GroundTextures {
namespace {

constexpr int kSize = 256;

float Hash(int x, int y, int seed) {
    // Unsigned products wrap on overflow, which is well defined; the same products in int would
    // not be.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Sixteen bits over 65535 give a value from 0 to 1, both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth value noise over a lattice of `period` cells that repeats across u, v in [0, 1).
float TileNoise(float u, float v, int period, int seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        // The double remainder also brings negative indices into range: with period 4, 4 becomes 0
        // and -1 becomes 3. The last cell thus blends towards column 0, which closes the seam.
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // These weights have zero slope at 0 and 1, so no creases show along the lattice lines.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = glm::mix(at(x0, y0), at(x0 + 1, y0), sx);
    const float bottom = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return glm::mix(top, bottom, sy);
}

// Octaves of TileNoise from `period` cells up, each twice as fine and half as strong; about [0, 1].
float Fbm(float u, float v, int period, int octaves, int seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Doubling keeps a whole number of cells per tile (4, 8, 16, 32), so each octave repeats
        // too; the shifted seed keeps octaves from sharing a pattern.
        sum += weight * TileNoise(u, v, period << o, seed + o);
        total += weight;
        weight *= 0.5f;
    }
    // Four octaves weigh 0.9375 together; dividing restores the full range. At least one octave is
    // needed, or this is 0 / 0.
    return sum / total;
}

glm::vec4 Grass(float u, float v, int x, int y) {
    const float patches = Fbm(u, v, 4, 4, 11);
    const float blades = Hash(x, y, 12);
    glm::vec3 c = glm::mix(glm::vec3(0.27f, 0.45f, 0.16f), glm::vec3(0.44f, 0.62f, 0.24f), patches);
    // Dry, yellowish spots and single darker blades.
    c = glm::mix(c, glm::vec3(0.55f, 0.56f, 0.28f), glm::smoothstep(0.62f, 0.8f, Fbm(u, v, 8, 2, 13)) * 0.5f);
    c *= 0.86f + 0.24f * blades;
    return {c, 1.0f};
}

glm::vec4 Desert(float u, float v, int x, int y) {
    const float warp = Fbm(u, v, 4, 3, 21);
    // Ripples: a whole number of waves across the tile keeps it seamless.
    const float ripple = 0.5f + 0.5f * std::sin(glm::two_pi<float>() * (6.0f * v + 2.0f * u) + 5.0f * warp);
    glm::vec3 c =
        glm::mix(glm::vec3(0.74f, 0.6f, 0.38f), glm::vec3(0.88f, 0.76f, 0.52f), Fbm(u, v, 4, 4, 22));
    c *= 0.92f + 0.1f * ripple;
    c *= 0.95f + 0.08f * Hash(x, y, 23);
    return {c, 1.0f};
}

glm::vec4 Snow(float u, float v, int x, int y) {
    const float drifts = Fbm(u, v, 4, 4, 31);
    glm::vec3 c = glm::mix(glm::vec3(0.76f, 0.82f, 0.92f), glm::vec3(0.97f, 0.98f, 1.0f), drifts);
    // Sparkle: now and then a pixel catches the light.
    if (Hash(x, y, 32) > 0.985f)
        c = glm::vec3(1.0f);
    c *= 0.97f + 0.03f * Hash(x, y, 33);
    return {c, 1.0f};
}

std::shared_ptr<Texture2D> Paint(int map) {
    static const char* const kNames[kMapCount] = {"grass", "desert", "snow"};
    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    texture->name = kNames[map];
    texture->wrapMode = TextureWrapMode::Repeat;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Dividing by kSize, not kSize - 1, puts the last pixel at 255/256, one step before
            // the next tile's first.
            const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            const glm::vec4 c = map == kGrass    ? Grass(u, v, x, y)
                                : map == kDesert ? Desert(u, v, x, y)
                                                 : Snow(u, v, x, y);
            texture->SetPixel(x, y, glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f)));
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace

std::shared_ptr<Texture2D> ForMap(int map) {
    static std::array<std::shared_ptr<Texture2D>, kMapCount> cache;
    static std::mutex lock;
    // Negative numbers wrap as well: 3 gives 0 and -1 gives 2.
    const int m = ((map % kMapCount) + kMapCount) % kMapCount;
    // Held while painting, so a second thread asking for the same map waits and gets the same
    // texture instead of painting another.
    const std::lock_guard<std::mutex> hold(lock);
    auto& slot = cache[static_cast<std::size_t>(m)];
    if (!slot)
        slot = Paint(m);
    return slot;
}

std::shared_ptr<Texture2D> ForLayer(const TerrainLayer& layer) {
    return ForMap(layer.textureId);
}

}  // namespace GroundTextures
