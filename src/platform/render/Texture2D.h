#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/ResourceId.h"

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

// An RGBA image with 8 bits a channel, or 16 when read from a 16-bit file (pixel reads then
// keep the full depth; the renderer still gets 8 bits). Row 0 is the bottom row, as texture
// coordinates count. Plain data; the renderer re-uploads it whenever its version changes.
class Texture2D {
public:
    Texture2D() = default;
    Texture2D(int width, int height, const glm::vec4& fill = glm::vec4(0.0f));

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return width_; }
    int height() const { return height_; }

    // Any x and y: the wrap rule maps them onto the image (repeat, or clamp to the edge).
    glm::vec4 GetPixel(int x, int y) const;
    // u and v in texture space (0 … 1 spans the image), between the four nearest texel centres.
    glm::vec4 GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, const glm::vec4& color);
    // Marks the pixels changed for the renderer.
    void Apply() { ++version_; }

    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    // Replaces the image with `width` × `height` RGBA bytes, bottom row first.
    void SetRGBA(int width, int height, std::vector<std::uint8_t> rgba);
    // The same with 16-bit channels.
    void SetRGBA16(int width, int height, std::vector<std::uint16_t> rgba);
    bool sixteenBit() const { return !rgba16_.empty(); }

    // PNG (or any stb-readable image) from a file or from memory, at the file's own depth;
    // null with `error` filled on failure.
    static std::shared_ptr<Texture2D> Load(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<Texture2D> Decode(const std::string& bytes, std::string* error = nullptr);
    // Whether the bytes begin with the PNG signature.
    static bool IsPng(const std::string& bytes);
    // An image's size from its header, without decoding it.
    static bool PeekSize(const std::string& bytes, int& width, int& height);
    // 8-bit RGBA PNG; SavePNG checks every write and says why in `error`.
    std::string EncodePNG() const;
    bool SavePNG(const std::string& path, std::string* error = nullptr) const;

    unsigned version() const { return version_; }
    // Unique among every texture made in the process (a copy gets a new one).
    std::uint64_t uid() const { return uid_.value; }

private:
    int WrapX(int x) const;
    int WrapY(int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
    std::vector<std::uint16_t> rgba16_;
    unsigned version_ = 0;
    ResourceId uid_;
};
