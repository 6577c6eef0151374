#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/render/Texture2D.h"
#include "support/BlockingFifo.h"

namespace {

// 2 × 2: red channel 0.0, 0.2 on the bottom row, 0.6, 1.0 on the top row.
Texture2D Checker(TextureWrapMode mode) {
    Texture2D t(2, 2);
    t.wrapMode = mode;
    t.SetPixel(0, 0, {0.0f, 0, 0, 1});
    t.SetPixel(1, 0, {0.2f, 0, 0, 1});
    t.SetPixel(0, 1, {0.6f, 0, 0, 1});
    t.SetPixel(1, 1, {1.0f, 0, 0, 1});
    return t;
}

}  // namespace

TEST(Texture2D, WrapRuleDecidesPixelsOutsideTheImage) {
    struct Case {
        TextureWrapMode mode;
        int x, y;
        float red;
    };
    const Case cases[] = {
        {TextureWrapMode::Clamp, 2, 0, 0.2f},   {TextureWrapMode::Repeat, 2, 0, 0.0f},
        {TextureWrapMode::Clamp, -1, 1, 0.6f},  {TextureWrapMode::Repeat, -1, 1, 1.0f},
        {TextureWrapMode::Clamp, 5, 5, 1.0f},   {TextureWrapMode::Repeat, 5, 5, 1.0f},
        {TextureWrapMode::Repeat, 4, -2, 0.0f}, {TextureWrapMode::Clamp, 1, 2, 1.0f},
    };
    for (const Case& c : cases) {
        const Texture2D t = Checker(c.mode);
        EXPECT_NEAR(t.GetPixel(c.x, c.y).r, c.red, 1.0f / 255) << c.x << "," << c.y;
    }
}

TEST(Texture2D, BilinearBlendsTexelCentres) {
    const Texture2D clamp = Checker(TextureWrapMode::Clamp);
    // Texel centres read exactly; the image centre is the mean of all four.
    EXPECT_NEAR(clamp.GetPixelBilinear(0.25f, 0.25f).r, 0.0f, 1e-3f);
    EXPECT_NEAR(clamp.GetPixelBilinear(0.75f, 0.75f).r, 1.0f, 1e-3f);
    EXPECT_NEAR(clamp.GetPixelBilinear(0.5f, 0.5f).r, 0.45f, 2e-3f);
    // At the left edge, clamping holds the edge texel; repeating blends in the far column.
    EXPECT_NEAR(clamp.GetPixelBilinear(0.0f, 0.25f).r, 0.0f, 1e-3f);
    EXPECT_NEAR(Checker(TextureWrapMode::Repeat).GetPixelBilinear(0.0f, 0.25f).r, 0.1f, 2e-3f);
}

TEST(Texture2D, PngRoundTripKeepsRowsBottomFirst) {
    const auto path = std::filesystem::temp_directory_path() / "tb_texture_roundtrip.png";
    Texture2D t(3, 2, {0, 0, 1, 1});
    t.SetPixel(0, 0, {1, 0, 0, 1});  // bottom-left red
    t.SetPixel(2, 1, {0, 1, 0, 1});  // top-right green
    ASSERT_TRUE(t.SavePNG(path.string()));
    std::string error;
    auto back = Texture2D::Load(path.string(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->GetPixel(0, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(back->GetPixel(2, 1), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(back->GetPixel(1, 0), glm::vec4(0, 0, 1, 1));
    std::filesystem::remove(path);

    EXPECT_FALSE(Texture2D::Load("/nonexistent/none.png", &error));
    EXPECT_NE(error.find("/nonexistent/none.png"), std::string::npos);
}

// An image is read from a regular file only and without waiting: a FIFO or a folder at its path
// is refused at once (a FIFO held the read until something wrote to it).
TEST(Texture2D, LoadTakesRegularFilesOnlyWithoutWaiting) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's file system has no FIFOs";
#endif
    const auto dir =
        std::filesystem::temp_directory_path() / ("tb_texture_irregular-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "folder.png");
    BlockingFifo fifo(dir / "fifo.png");
    for (const auto& path : {fifo.path(), dir / "folder.png"}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(Texture2D::Load(path.string(), &error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    EXPECT_FALSE(fifo.released()) << "the read waited in the FIFO";
    std::filesystem::remove_all(dir);
}

// A chunk that claims more bytes than the file holds would make the decoder reserve what it
// claims; such a file is refused before decoding, a whole file still decodes.
TEST(Texture2D, PngWhoseChunkClaimsMoreThanTheFileIsRefused) {
    const std::string whole = Texture2D(4, 2, {1, 1, 1, 1}).EncodePNG();
    ASSERT_NE(Texture2D::Decode(whole), nullptr);

    const std::size_t idat = whole.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    std::string claiming = whole;
    claiming.replace(idat - 4, 4, std::string("\x7f\xff\xff\x00", 4));
    std::string error;
    EXPECT_EQ(Texture2D::Decode(claiming, &error), nullptr);
    EXPECT_NE(error.find("chunk"), std::string::npos) << error;
}

// A PNM with a maximum above 255 reports 16 bits, which the decoder reads wrongly (its 16-bit
// path returns too small a buffer: a heap overflow under the sanitizer): it is refused with a
// reason, and an 8-bit PNM still decodes.
TEST(Texture2D, SixteenBitImagesOtherThanPngAreRefused) {
    const unsigned char white_then_black[] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0};
    std::string wide = "P6\n2 1\n65535\n";
    wide.append(reinterpret_cast<const char*>(white_then_black), sizeof white_then_black);
    std::string error;
    EXPECT_EQ(Texture2D::Decode(wide, &error), nullptr);
    EXPECT_NE(error.find("PNG"), std::string::npos) << error;

    std::string narrow = "P6\n2 1\n255\n";
    const unsigned char white_then_black_8[] = {0xff, 0xff, 0xff, 0, 0, 0};
    narrow.append(reinterpret_cast<const char*>(white_then_black_8), sizeof white_then_black_8);
    auto texture = Texture2D::Decode(narrow, &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->GetPixel(0, 0), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(texture->GetPixel(1, 0), glm::vec4(0, 0, 0, 1));
}
