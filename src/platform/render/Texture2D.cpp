/*
 * Keeps an image as RGBA bytes with row 0 at the bottom, plus a 16-bit copy when the source had
 * that depth. The two vectors share one index layout, and an empty rgba16_ means the bytes are the
 * only data. Loading runs from file bytes through the header and chunk checks to stb, then flips
 * the rows and hands them to SetRGBA or SetRGBA16. Reads prefer the 16-bit copy, writes update
 * both, and PNG output uses the bytes.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/core/DurableFile.h"

namespace {

// Needs n above zero; GetPixel checks the size before it gets here. Every mode other than Clamp
// repeats.
int Wrap(int i, int n, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp)
        return std::clamp(i, 0, n - 1);
    // The remainder takes the sign of i, so a negative one is shifted up: i = -1 with n = 4 gives
    // -1, then 3.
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
    // The row is widened to size_t before multiplying, so the product is not computed in int.
    const std::size_t i = (static_cast<std::size_t>(WrapY(y)) * width_ + WrapX(x)) * 4;
    if (!rgba16_.empty())
        return glm::vec4(rgba16_[i], rgba16_[i + 1], rgba16_[i + 2], rgba16_[i + 3]) / 65535.0f;
    return glm::vec4(rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]) / 255.0f;
}

// Texel centres lie at half steps, hence the shift by 0.5: with width 4, u = 0.5 gives x = 1.5, an
// equal mix of columns 1 and 2.
glm::vec4 Texture2D::GetPixelBilinear(float u, float v) const {
    const float x = u * width_ - 0.5f, y = v * height_ - 0.5f;
    // Floor, not a plain cast, keeps the weights within 0 to 1 below zero: u = 0 gives x = -0.5,
    // column -1 and weight 0.5. GetPixel then wraps or clamps that column.
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const glm::vec4 bottom = glm::mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const glm::vec4 top = glm::mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return glm::mix(bottom, top, ty);
}

// Coordinates outside the image are ignored here, not wrapped as in GetPixel. version_ stays as it
// is.
void Texture2D::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    for (int c = 0; c < 4; ++c)
        rgba_[i + c] = ToByte(color[c]);
    if (!rgba16_.empty()) {
        for (int c = 0; c < 4; ++c)
            rgba16_[i + c] =
                static_cast<std::uint16_t>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 65535.0f));
    }
}

void Texture2D::SetRGBA(int width, int height, std::vector<std::uint8_t> rgba) {
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    // Forces the length the index arithmetic relies on: short input is padded with zeros, long
    // input is cut.
    rgba_.resize(static_cast<std::size_t>(width) * height * 4);
    rgba16_.clear();
    ++version_;
}

void Texture2D::SetRGBA16(int width, int height, std::vector<std::uint16_t> rgba) {
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<std::uint8_t> bytes(rgba.size());
    // Integer rounding to the nearest byte: 128 gives 0, 129 gives 1 and 65535 gives 255. The
    // largest sum still fits in 32 bits.
    for (std::size_t i = 0; i < rgba.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((rgba[i] * 255u + 32767u) / 65535u);
    SetRGBA(width, height, std::move(bytes));
    // Must follow SetRGBA, which clears rgba16_.
    rgba16_ = std::move(rgba);
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path, std::string* error) {
    // Without waiting and from a regular file only, as every asset is read.
    constexpr std::size_t kMaxImageFileBytes = 64u << 20;
    const DurableFile::ReadResult read = DurableFile::Read(path, kMaxImageFileBytes);
    // A truncated read counts as a failure even when its status is Ok, so a partial image never
    // reaches Decode.
    if (read.status != DurableFile::Status::Ok || read.truncated) {
        if (error)
            *error = read.truncated ? path + ": larger than " + std::to_string(kMaxImageFileBytes) + " bytes"
                                    : read.error;
        return nullptr;
    }
    std::string why;
    std::shared_ptr<Texture2D> texture = Decode(read.text, &why);
    if (!texture) {
        if (error)
            *error = path + ": " + why;
        return nullptr;
    }
    texture->name = path;
    return texture;
}

namespace {

// stb does not always leave a reason (or leaves an empty one) when it fails.
std::string FailureReason() {
    const char* why = stbi_failure_reason();
    return why && *why ? why : "unreadable image";
}

// stb sizes its buffer for a PNG chunk from the length the chunk claims, before it reads the
// chunk, so a few bytes claiming a gigabyte would cost a gigabyte. No chunk can be longer than
// the file that holds it: such a file is refused before stb sees it.
bool PngChunksFitInFile(const std::string& bytes) {
    if (!Texture2D::IsPng(bytes))
        return true;
    // Skips the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte
    // checksum, so a first chunk of 13 data bytes moves at from 8 to 33.
    std::size_t at = 8;
    while (bytes.size() - at >= 8) {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
        };
        const std::uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        // Compared by subtraction, which cannot underflow because the loop has ensured 8 bytes
        // remain.
        if (length > bytes.size() - at - 8)
            return false;
        if (bytes.compare(at + 4, 4, "IEND") == 0)
            return true;
        at += 8 + static_cast<std::size_t>(length) + 4;
        // Keeps at within the file, which the unsigned subtraction in the loop condition depends
        // on.
        if (at > bytes.size())
            return false;
    }
    return true;
}

// Files store the top row first; textures count rows from the bottom.
template <class T>
std::vector<T> FlipRows(const T* data, int w, int h) {
    // Counted in elements, not bytes, so the copy scales by sizeof(T). With h = 3, output row 0
    // comes from source row 2.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<T> out(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + row * y, data + row * (h - 1 - y), row * sizeof(T));
    return out;
}

}  // namespace

bool Texture2D::IsPng(const std::string& bytes) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // Input shorter than 8 bytes compares unequal, so it is simply not a PNG.
    return bytes.compare(0, 8, signature, 8) == 0;
}

// Reads the header without decoding pixels. The size limit is there because stb takes the length
// as an int; Decode relies on it for its own cast.
bool Texture2D::PeekSize(const std::string& bytes, int& width, int& height) {
    int channels = 0;
    return bytes.size() <= static_cast<std::size_t>(INT32_MAX) &&
           stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &width, &height, &channels) != 0;
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::string& bytes, std::string* error) {
    int w = 0, h = 0, channels = 0;
    if (!PeekSize(bytes, w, h)) {
        if (error)
            *error = FailureReason();
        return nullptr;
    }
    if (!PngChunksFitInFile(bytes)) {
        if (error)
            *error = "a PNG chunk claims more bytes than the file holds";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    auto texture = std::make_shared<Texture2D>();
    const bool sixteen = stbi_is_16_bit_from_memory(data, size);
    // stb reads 16-bit PNM wrongly either way (its 16-bit path returns too small a buffer, its
    // 8-bit path garbles the samples): 16 bits a channel are read from PNG files only.
    if (sixteen && !IsPng(bytes)) {
        if (error)
            *error = "16-bit images are read from PNG files only";
        return nullptr;
    }
    if (sixteen) {
        // The final 4 asks stb for RGBA whatever the file holds, which FlipRows assumes. The stb
        // buffer is freed only after FlipRows has copied it.
        stbi_us* pixels = stbi_load_16_from_memory(data, size, &w, &h, &channels, 4);
        if (pixels) {
            texture->SetRGBA16(w, h, FlipRows(pixels, w, h));
            stbi_image_free(pixels);
            return texture;
        }
    } else if (stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4)) {
        texture->SetRGBA(w, h, FlipRows(pixels, w, h));
        stbi_image_free(pixels);
        return texture;
    }
    if (error)
        *error = FailureReason();
    return nullptr;
}

// Returns an empty string for an empty image or a failed encode. A 16-bit texture is written at 8
// bits a channel.
std::string Texture2D::EncodePNG() const {
    std::string out;
    if (width_ <= 0 || height_ <= 0)
        return out;
    const int stride = width_ * 4;
    // Start at the top row and step downwards through memory.
    const std::uint8_t* top = rgba_.data() + static_cast<std::size_t>(stride) * (height_ - 1);
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &out, width_, height_, 4, top, -stride) == 0)
        out.clear();
    return out;
}

bool Texture2D::SavePNG(const std::string& path, std::string* error) const {
    const std::string png = EncodePNG();
    // This message stands when EncodePNG returns nothing, since Write is then not called.
    std::string why = "cannot encode an empty image";
    if (!png.empty() && DurableFile::Write(path, png, false, why))
        return true;
    if (error)
        *error = why;
    return false;
}
