/*
 * Checks the height texture reader by its pixels and by its memory use. For the pixels, libpng
 * writes one small PNG in memory for each kind in a table, and ReadHeightTexture must agree with
 * Texture2D::Decode on all of them. For the memory, a PNG is put together by hand from zlib
 * output, so that its image data can hold far more than its header calls for. The river builder
 * runs on that file and on a plain one of the same size, each in its own child process, and the
 * two peaks are compared.
 */
#include "HeightTexture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The palette flag must agree with the colour type: it decides whether a PLTE chunk is written and
// how large a sample may be.
struct PngKind {
    const char* name;
    int colour, depth;
    bool palette = false, transparency = false, interlaced = false;
};

// The write callback of libpng: the io pointer is the string given to png_set_write_fn, which must
// outlive the writing.
void Append(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A 13 × 7 image of the kind with varied samples.
std::string MakePng(const PngKind& kind) {
    const int width = 13, height = 7;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string bytes;
    png_set_write_fn(png, &bytes, &Append, [](png_structp) {});
    png_set_IHDR(png, info, width, height, kind.depth, kind.colour,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back({static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9), 77});
    if (kind.palette)
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // A palette image gets an alpha for its entries 0 to 3, and the entries after those stay
    // opaque. Other images take a single key colour instead.
    png_byte alphas[4] = {0, 90, 180, 255};
    png_color_16 key{};
    key.gray = 3;
    key.red = 3, key.green = 3, key.blue = 3;
    if (kind.transparency)
        png_set_tRNS(png, info, alphas, kind.palette ? 4 : 0, kind.palette ? nullptr : &key);
    png_write_info(png, info);
    // Samples below 8 bits can now be handed over one to a byte, and libpng packs them. That is
    // why sampleBytes is 1 for depths 1, 2 and 4 too.
    png_set_packing(png);
    const int channels = png_get_channels(png, info);
    const int sampleBytes = kind.depth == 16 ? 2 : 1;
    // Palette images stay within 0 to 15 even at depth 8, since the palette has 16 entries and a
    // higher index would point past it.
    const int maxValue = kind.palette ? 15 : (1 << kind.depth) - 1;
    std::vector<png_byte> pixels(static_cast<std::size_t>(width * height * channels * sampleBytes));
    for (std::size_t i = 0; i < pixels.size() / sampleBytes; ++i) {
        // The large odd factor scatters the values: at depth 8, samples 0, 1 and 2 become 0, 177
        // and 98.
        const int v = static_cast<int>((i * 2654435761u) % static_cast<unsigned>(maxValue + 1));
        // PNG stores 16-bit samples with the high byte first, so 0x1234 goes in as 0x12, 0x34.
        if (sampleBytes == 2) {
            pixels[2 * i] = static_cast<png_byte>(v >> 8);
            pixels[2 * i + 1] = static_cast<png_byte>(v & 0xFF);
        } else {
            pixels[i] = static_cast<png_byte>(v);
        }
    }
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(&pixels[static_cast<std::size_t>(y * width * channels * sampleBytes)]);
    // Writes all the passes of an interlaced image by itself, so both layouts share this call.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Every kind of PNG reads as the game's own decoder reads it: the same size, depth and pixels.
TEST(HeightTexture, ReadsEveryKindOfPngAsTheGameDecoderDoes) {
    const PngKind kinds[] = {
        {"grey1", PNG_COLOR_TYPE_GRAY, 1},
        {"grey2", PNG_COLOR_TYPE_GRAY, 2},
        {"grey4", PNG_COLOR_TYPE_GRAY, 4},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8},
        {"grey16", PNG_COLOR_TYPE_GRAY, 16},
        {"grey8 keyed", PNG_COLOR_TYPE_GRAY, 8, false, true},
        {"grey alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16},
        {"rgb8 keyed", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"rgba8", PNG_COLOR_TYPE_RGBA, 8},
        {"rgba16 interlaced", PNG_COLOR_TYPE_RGBA, 16, false, false, true},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4, true},
        {"palette8 transparent", PNG_COLOR_TYPE_PALETTE, 8, true, true},
        {"grey8 interlaced", PNG_COLOR_TYPE_GRAY, 8, false, false, true},
    };
    for (const PngKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string bytes = MakePng(kind);
        std::string error;
        const std::shared_ptr<Texture2D> read = ReadHeightTexture(bytes, BuildLimits(), error);
        const std::shared_ptr<Texture2D> expected = Texture2D::Decode(bytes);
        ASSERT_NE(read, nullptr) << error;
        ASSERT_NE(expected, nullptr);
        ASSERT_EQ(read->width(), expected->width());
        ASSERT_EQ(read->height(), expected->height());
        // Checked against the kind as well as the decoder, so that two readers agreeing on a wrong
        // depth would still fail.
        EXPECT_EQ(read->sixteenBit(), kind.depth == 16);
        EXPECT_EQ(read->sixteenBit(), expected->sixteenBit());
        for (int y = 0; y < read->height(); ++y)
            for (int x = 0; x < read->width(); ++x)
                ASSERT_EQ(read->GetPixel(x, y), expected->GetPixel(x, y)) << x << ", " << y;
    }
}

// A PNG whose compressed stream inflates to `inflated` bytes of zeros: a small image, or as
// much as the stream holds.
std::string Bomb(int side, std::size_t inflated) {
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<Bytef> zeros(1u << 20, 0), buffer(1u << 16);
    std::string idat;
    std::size_t left = inflated;
    // The input goes in by blocks of 1 MiB, so 256 MB takes 256 rounds of one buffer. The body
    // runs at least once, so the stream is finished even for a length of 0.
    do {
        const std::size_t n = std::min(left, zeros.size());
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(n);
        left -= n;
        // A full output buffer means deflate may have more to give, so it is called again until
        // some room is left over.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    } while (left > 0);
    deflateEnd(&z);
    auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        // The checksum of a PNG chunk covers its type and data but not its length.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc);
    };
    // After width and height come bit depth 8, colour type 0 (grey), then compression, filter and
    // interlace, all 0.
    const std::string header = be32(side) + be32(side) + std::string{8, 0, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", idat) +
           chunk("IEND", "");
}

// The peak memory of a river-builder run on `height`, in kilobytes.
long PeakKilobytes(const std::filesystem::path& dir, const std::string& height) {
    const std::string points = (dir / "points.txt").string();
    std::ofstream(points) << "2 0 2\n20 0 2\n20 0 20\n";
    // A child for each run, because wait4 reports the peak of just the process it waits for.
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        const std::string out = (dir / "out").string();
        ::execl(RIVER_BUILDER_EXE, RIVER_BUILDER_EXE, "--height", height.c_str(), "--points", points.c_str(),
                "--out", out.c_str(), "--repeat-length", "4", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    // A failed exec ends in exit code 127 and is caught here, so its small peak cannot pass for a
    // real run.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << height;
    return usage.ru_maxrss;
}

// A small file that inflates to 256 MB decodes in the memory of the image it declares: the run
// takes no more than one with a plain PNG of that size (it took the whole 256 MB more).
TEST(HeightTexture, DecompressionBombTakesNoMoreMemoryThanItsImage) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("height-texture-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // 64 × 65 = 4160 bytes is exactly what a 64 × 64 grey image needs: each row is one filter byte
    // and 64 samples.
    const std::string bomb = Bomb(64, 256u << 20), plain = Bomb(64, 64 * 65);
    ASSERT_LT(bomb.size(), 1u << 20);
    std::ofstream(dir / "bomb.png", std::ios::binary) << bomb;
    std::ofstream(dir / "plain.png", std::ios::binary) << plain;
    // The baseline: what the program and an image of this size take anyway drops out of the
    // difference.
    const long plainPeak = PeakKilobytes(dir, (dir / "plain.png").string());
    const long bombPeak = PeakKilobytes(dir, (dir / "bomb.png").string());
    std::filesystem::remove_all(dir);
    EXPECT_LT(bombPeak - plainPeak, 32 * 1024) << "plain " << plainPeak << " kB, bomb " << bombPeak << " kB";
}

}  // namespace
