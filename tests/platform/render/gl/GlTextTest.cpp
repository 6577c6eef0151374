#include "platform/render/gl/GlApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "GlFixture.h"
#include "platform/render/gl/GlPainter2D.h"

namespace {

// Pixels of a region whose red channel is above half: the ink of white text on black.
int Ink(const Texture2D& image, int x0, int x1) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = x0; x < x1; ++x)
            ink += image.GetPixel(x, y).r > 0.5f;
    }
    return ink;
}

// Pixels that differ between two equally wide regions.
int Difference(const Texture2D& image, int a, int b, int width) {
    // Compares ink, not exact colour: two pixels differ only when one is above half red and the
    // other is not, so shading changes on the same side of 0.5 count for nothing.
    int differ = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < width; ++x)
            differ += (image.GetPixel(a + x, y).r > 0.5f) != (image.GetPixel(b + x, y).r > 0.5f);
    }
    return differ;
}

class TextFixture : public GlFixture {
protected:
    // Two characters, each drawn in its own half of a black frame.
    Texture2D DrawPair(GlPainter2D& painter, const char* left, const char* right) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        painter.Begin(kWidth, kHeight, 1, stats);
        painter.Text(left, {kWidth / 4.0f, 60}, 96, {1, 1, 1, 1}, GlPainter2D::Align::Center);
        painter.Text(right, {kWidth * 3 / 4.0f, 60}, 96, {1, 1, 1, 1}, GlPainter2D::Align::Center);
        painter.End();
        // Read before the swap, since the back buffer's contents are undefined after one.
        Texture2D image = renderer.ReadPixels();
        window->Swap();
        return image;
    }

    RenderStats stats;
};

}  // namespace

TEST_F(TextFixture, ChineseTextShowsRealGlyphs) {
    GlPainter2D painter;
    std::string error;
    ASSERT_TRUE(painter.Init(&error)) << error;
    const Texture2D image = DrawPair(painter, "开", "始");
    image.SavePNG(::testing::TempDir() + "render_chinese.png");
    const int half = kWidth / 2;
    EXPECT_GT(Ink(image, 0, half), 300);
    EXPECT_GT(Ink(image, half, kWidth), 300);
    // Distinct glyphs differ; a font without them would draw the same empty box twice.
    EXPECT_GT(Difference(image, 0, half, half), 300);
}

TEST_F(TextFixture, AFontWithoutTheGlyphsIsCaughtByTheSameMeasure) {
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(dejavu))
        GTEST_SKIP() << "DejaVu is not installed";
    GlPainter2D painter(dejavu);
    std::string error;
    ASSERT_TRUE(painter.Init(&error)) << error;
    const Texture2D image = DrawPair(painter, "开", "始");
    // The same box in both halves cancels out pixel by pixel; the margin of 20 leaves room for
    // slight differences at the edges.
    EXPECT_LT(Difference(image, 0, kWidth / 2, kWidth / 2), 20);
}

TEST_F(TextFixture, UnchangedTextIsRasterisedOnce) {
    GlPainter2D painter;
    std::string error;
    ASSERT_TRUE(painter.Init(&error)) << error;
    for (long frame = 1; frame <= 5; ++frame) {
        painter.Begin(kWidth, kHeight, frame, stats);
        painter.Text("生命值 100", {10, 10}, 32, {1, 1, 1, 1});
        painter.Text("击杀", {10, 60}, 32, {1, 0, 0, 1});
        painter.End();
    }
    // Five frames with two strings make ten Text calls, yet the count stays at one per distinct
    // string.
    EXPECT_EQ(painter.text().rasterised(), 2);
    painter.Begin(kWidth, kHeight, 6, stats);
    painter.Text("生命值 80", {10, 10}, 32, {1, 1, 1, 1});
    painter.End();
    EXPECT_EQ(painter.text().rasterised(), 3);
}

// Rimmed text at full opacity is drawn from one texture holding its rim and its glyphs: it must
// look as its eight moved copies under the glyphs did, drawn one after another.
TEST_F(TextFixture, ARimmedTextLooksAsItsEightMovedCopiesDid) {
    GlPainter2D painter;
    std::string error;
    ASSERT_TRUE(painter.Init(&error)) << error;
    const glm::vec4 white(1, 1, 1, 1), green(0.2f, 0.9f, 0.3f, 1), rim(0, 0, 0, 0.85f);
    constexpr int kSize = 28;
    const glm::vec2 left(20, 100), right(20 + kWidth / 2, 100);
    const float reach = std::round(kSize / 16.0f);
    glClearColor(0.55f, 0.7f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    painter.Begin(kWidth, kHeight, 1, stats);
    painter.Text("bot_7 击", left, kSize, green, GlPainter2D::Align::Left, 1.0f, rim);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0)
                painter.Text("bot_7 击", right + glm::vec2(dx, dy) * reach, kSize, rim);
        }
    }
    painter.Text("bot_7 击", right, kSize, green);
    painter.Text("bot_7", {20, 30}, kSize, white);
    painter.End();
    const Texture2D image = renderer.ReadPixels();
    window->Swap();
    image.SavePNG(::testing::TempDir() + "render_rim.png");

    int worst = 0, dark = 0;
    for (int y = 60; y < 180; ++y) {
        for (int x = 0; x < kWidth / 2; ++x) {
            const glm::vec4 a = image.GetPixel(x, y), b = image.GetPixel(x + kWidth / 2, y);
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, static_cast<int>(std::lround(std::abs(a[c] - b[c]) * 255.0f)));
            dark += a.b < 0.3f;
        }
    }
    EXPECT_LE(worst, 3);
    // The rim is there: dark pixels around the glyphs on the light background.
    EXPECT_GT(dark, 200);
}
