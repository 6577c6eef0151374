/*
 * Judges the painted ground textures by averages, not exact pixels. The mean colour tells the maps
 * apart, and the mean colour step between two columns shows whether a texture repeats without a
 * visible edge.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/looks/GroundTextures.h"

namespace {

glm::vec3 Mean(const Texture2D& t) {
    glm::vec3 sum(0.0f);
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            sum += glm::vec3(t.GetPixel(x, y));
    return sum / static_cast<float>(t.width() * t.height());
}

// Averages the RGB distance between two columns over the rows, leaving alpha out; identical
// columns give 0.
float Step(const Texture2D& t, int x0, int x1) {
    float sum = 0.0f;
    for (int y = 0; y < t.height(); ++y)
        sum += glm::length(glm::vec3(t.GetPixel(x0, y) - t.GetPixel(x1, y)));
    return sum / static_cast<float>(t.height());
}

TEST(GroundTexturesTest, EachMapHasItsOwnGround) {
    const glm::vec3 grass = Mean(*GroundTextures::ForMap(GroundTextures::kGrass));
    const glm::vec3 desert = Mean(*GroundTextures::ForMap(GroundTextures::kDesert));
    const glm::vec3 snow = Mean(*GroundTextures::ForMap(GroundTextures::kSnow));
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b);
    EXPECT_GT(desert.r, desert.g);
    EXPECT_GT(desert.g, desert.b);
    EXPECT_GT(snow.r + snow.g + snow.b, 2.4f);
    EXPECT_GT(snow.b, snow.r);
    // The layer's texture id picks the map; the same texture comes back, painted once.
    TerrainLayer layer;
    layer.textureId = 1;
    EXPECT_EQ(GroundTextures::ForLayer(layer), GroundTextures::ForMap(GroundTextures::kDesert));
    // Pointers are compared, so an equal-looking copy would fail; index 3 must share the grass
    // texture.
    EXPECT_EQ(GroundTextures::ForMap(3), GroundTextures::ForMap(GroundTextures::kGrass));
}

TEST(GroundTexturesTest, TilesWithoutASeam) {
    for (int map = 0; map < GroundTextures::kMapCount; ++map) {
        const Texture2D& t = *GroundTextures::ForMap(map);
        ASSERT_EQ(t.wrapMode, TextureWrapMode::Repeat);
        // Across the wrap, neighbours differ no more than neighbours inside do.
        float inside = 0.0f;
        for (int x = 0; x + 1 < t.width(); ++x)
            inside += Step(t, x, x + 1);
        inside /= static_cast<float>(t.width() - 1);
        // The limit scales with the texture's own roughness: an inside step of 0.02 allows 0.04
        // across the wrap. The added 0.01 leaves some room when the texture is nearly flat.
        EXPECT_LT(Step(t, t.width() - 1, 0), 1.5f * inside + 0.01f) << t.name;
        EXPECT_GT(Step(t, 0, t.width() / 2), inside) << t.name << " is too plain to tell a seam";
    }
}

}  // namespace
