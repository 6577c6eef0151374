#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace {

int Wrap(int i, int n, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp)
        return std::clamp(i, 0, n - 1);
    const int m = i % n;
    return m < 0 ? m + n : m;
}

std::uint8_t ToByte(float c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture2D::Texture2D(int width, int height, const glm::vec4& fill)
    : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height * 4) {
    for (std::size_t i = 0; i < rgba_.size(); i += 4) {
        for (int c = 0; c < 4; ++c)
            rgba_[i + c] = ToByte(fill[c]);
    }
}

int Texture2D::WrapX(int x) const {
    return Wrap(x, width_, wrapMode);
}
int Texture2D::WrapY(int y) const {
    return Wrap(y, height_, wrapMode);
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
    if (width_ <= 0 || height_ <= 0)
        return glm::vec4(0.0f);
    const std::size_t i = (static_cast<std::size_t>(WrapY(y)) * width_ + WrapX(x)) * 4;
    return glm::vec4(rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]) / 255.0f;
}

glm::vec4 Texture2D::GetPixelBilinear(float u, float v) const {
    const float x = u * width_ - 0.5f, y = v * height_ - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const glm::vec4 bottom = glm::mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const glm::vec4 top = glm::mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return glm::mix(bottom, top, ty);
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    for (int c = 0; c < 4; ++c)
        rgba_[i + c] = ToByte(color[c]);
}

void Texture2D::SetRGBA(int width, int height, std::vector<std::uint8_t> rgba) {
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    rgba_.resize(static_cast<std::size_t>(width) * height * 4);
    ++version_;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error)
            *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable image");
        return nullptr;
    }
    // Files store the top row first; textures count rows from the bottom.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> rgba(rowBytes * h);
    for (int row = 0; row < h; ++row) {
        std::memcpy(rgba.data() + rowBytes * row, data + rowBytes * (h - 1 - row), rowBytes);
    }
    stbi_image_free(data);
    auto texture = std::make_shared<Texture2D>();
    texture->name = path;
    texture->SetRGBA(w, h, std::move(rgba));
    return texture;
}

bool Texture2D::SavePNG(const std::string& path) const {
    if (width_ <= 0 || height_ <= 0)
        return false;
    const int stride = width_ * 4;
    // Start at the top row and step downwards through memory.
    const std::uint8_t* top = rgba_.data() + static_cast<std::size_t>(stride) * (height_ - 1);
    return stbi_write_png(path.c_str(), width_, height_, 4, top, -stride) != 0;
}
