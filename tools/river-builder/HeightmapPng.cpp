#include "HeightmapPng.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <png.h>

bool WriteHeightmapPng(const std::string& path, const Grid<float>& heights, std::string& error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        error = "cannot write '" + path + "'";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "cannot start the PNG encoder";
        return false;
    }
    const int width = heights.columns(), height = heights.rows();
    // Big-endian 16-bit samples, top row first.
    std::vector<png_byte> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 2);
    for (int row = 0; row < height; ++row) {
        png_byte* out =
            &pixels[static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width) * 2];
        for (int column = 0; column < width; ++column) {
            const float h = std::clamp(heights(row, column), 0.0f, 1.0f);
            const auto value = static_cast<unsigned>(std::lround(h * 65535.0f));
            out[2 * column] = static_cast<png_byte>(value >> 8);
            out[2 * column + 1] = static_cast<png_byte>(value & 0xFF);
        }
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
        rows[static_cast<std::size_t>(row)] =
            &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 2];

    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot encode '" + path + "'";
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}
