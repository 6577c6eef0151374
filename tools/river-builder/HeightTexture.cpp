#include "HeightTexture.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Ancillary chunks (text, colour profiles) are read into memory whole, some decompressed: none
// may take more than this, and only a few are kept.
constexpr png_alloc_size_t kMaxChunkBytes = 1u << 20;
constexpr png_uint_32 kMaxKeptChunks = 32;

struct Source {
    const std::string& bytes;
    std::size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    Source& source = *static_cast<Source*>(png_get_io_ptr(png));
    if (count > source.bytes.size() - source.at)
        png_error(png, "the file ends inside the image");
    std::memcpy(out, source.bytes.data() + source.at, count);
    source.at += count;
}

void Fail(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void Ignore(png_structp, png_const_charp) {}

// The pixels as they come out of the decoder, filled row by row.
struct Pixels {
    int width = 0, height = 0;
    bool sixteen = false;
    std::vector<png_byte> bytes;
    std::vector<png_bytep> rows;
};

// Reads the header, checks the declared size against the limits and only then decodes, into
// RGBA at the file's depth. The decoder's memory is the image itself, a few rows and the
// inflater's window: the compressed stream is inflated a row at a time, and nothing after the
// last row is inflated at all. False with `error` set.
bool DecodePng(const std::string& bytes, const BuildLimits& limits, Pixels& out, std::string& error) {
    Source source{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, &Fail, &Ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "cannot start the PNG decoder";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, &ReadBytes);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxKeptChunks);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const auto side = static_cast<png_uint_32>(limits.maxTextureSide);
    if (width < 1 || height < 1 || width > side || height > side) {
        error = "the image is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels; at most " + std::to_string(limits.maxTextureSide) + " a side";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const int depth = png_get_bit_depth(png, info), colour = png_get_color_type(png, info);
    // Every kind of PNG becomes RGBA: palettes and grey expanded, transparency as alpha.
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !transparency)
        png_set_add_alpha(png, depth == 16 ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    const std::uint16_t one = 1;
    if (depth == 16 && *reinterpret_cast<const std::uint8_t*>(&one) == 1)
        png_set_swap(png);  // the file's samples are big-endian
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.sixteen = depth == 16;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4 * (out.sixteen ? 2 : 1);
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "unexpected row size after expansion");
    out.bytes.resize(rowBytes * height);
    out.rows.resize(height);
    // Files store the top row first; textures count rows from the bottom.
    for (png_uint_32 y = 0; y < height; ++y)
        out.rows[y] = out.bytes.data() + rowBytes * (height - 1 - y);
    png_read_image(png, out.rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::shared_ptr<Texture2D> ReadHeightTexture(const std::string& bytes, const BuildLimits& limits,
                                             std::string& error) {
    // Heights come from PNG files only: other image formats are never meant here.
    if (!Texture2D::IsPng(bytes)) {
        error = "not a PNG file (heights are read from PNG files only)";
        return nullptr;
    }
    Pixels pixels;
    std::string why;
    if (!DecodePng(bytes, limits, pixels, why)) {
        error = why.empty() ? "unreadable PNG" : why;
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>();
    const std::size_t samples = pixels.bytes.size() / (pixels.sixteen ? 2 : 1);
    if (pixels.sixteen) {
        std::vector<std::uint16_t> rgba(samples);
        std::memcpy(rgba.data(), pixels.bytes.data(), pixels.bytes.size());
        texture->SetRGBA16(pixels.width, pixels.height, std::move(rgba));
    } else {
        texture->SetRGBA(pixels.width, pixels.height, std::move(pixels.bytes));
    }
    return texture;
}
