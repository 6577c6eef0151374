/*
 * Encodes a grid of heights as a 16-bit grey PNG held in a string. The samples are laid out in
 * full first, then libpng writes them through a callback that appends to the result. Failure gives
 * an empty string and sets the error.
 */
#include "HeightmapPng.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <png.h>

namespace {

// The I/O pointer is the output string registered with png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

}  // namespace

std::string HeightmapPng(const Grid<float>& heights, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Also copes with a null `png`, so one branch serves both failed creations.
        png_destroy_write_struct(&png, nullptr);
        error = "cannot start the PNG encoder";
        return {};
    }
    const int width = heights.columns(), height = heights.rows();
    // Big-endian 16-bit samples, top row first.
    std::vector<png_byte> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 2);
    for (int row = 0; row < height; ++row) {
        // Grid row 0 lands at the bottom: with 4 rows it fills image row 3.
        png_byte* out =
            &pixels[static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width) * 2];
        for (int column = 0; column < width; ++column) {
            const float h = std::clamp(heights(row, column), 0.0f, 1.0f);
            // Height 0.5 gives 32767.5, rounded to 32768 and stored as bytes 128 and 0.
            const auto value = static_cast<unsigned>(std::lround(h * 65535.0f));
            out[2 * column] = static_cast<png_byte>(value >> 8);
            out[2 * column + 1] = static_cast<png_byte>(value & 0xFF);
        }
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
        rows[static_cast<std::size_t>(row)] =
            &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 2];

    std::string bytes;
    // libpng reports errors by jumping back here, so this must precede the write calls.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot encode the heightmap";
        return {};
    }
    png_set_write_fn(png, &bytes, &Append, &NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
