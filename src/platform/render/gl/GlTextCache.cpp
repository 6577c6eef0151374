/*
 * Turns strings into GL textures and hands out pointers to the cached entries. Get and GetRim
 * build a key, look it up with Find, and only on a miss go through Rasterise, which opens the font
 * through Font, and Add, which uploads the pixels. Each lookup stamps the entry with the caller's
 * frame number, and Collect drops entries whose stamp has grown old. Uploads and deletions need
 * the GL context to be current.
 */
#include "platform/render/gl/GlTextCache.h"

#include "platform/core/DurableFile.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// An entry last used in frame 100 survives Collect in frame 400 and goes in frame 401.
constexpr long kKeepFrames = 300;
// The game's font collection is 5 MB; a font file is far smaller than this.
constexpr std::size_t kMaxFontBytes = 64u << 20;

}  // namespace

GlTextCache::GlTextCache(std::string fontPath, int faceIndex)
    : fontPath_(std::move(fontPath)), faceIndex_(faceIndex) {
    if (!TTF_WasInit())
        TTF_Init();
}

// Fonts are closed here in the body, while fontBytes_, which they read from, still exists.
GlTextCache::~GlTextCache() {
    for (auto& [key, e] : entries_)
        glDeleteTextures(1, &e.texture);
    for (auto& [size, font] : fonts_) {
        if (font)
            TTF_CloseFont(font);
    }
}

// Gives the font at one size, opening it on first request. A failure is kept as a null slot, so it
// is logged once per size and not tried again until SetFont.
TTF_Font* GlTextCache::Font(int pixelSize) {
    // Read without waiting and from a regular file only: a FIFO or a device at the font's path
    // must not hold the start-up.
    if (!fontRead_) {
        fontRead_ = true;
        DurableFile::ReadResult read = DurableFile::Read(fontPath_, kMaxFontBytes);
        if (read.status != DurableFile::Status::Ok)
            fontError_ = read.error;
        else if (read.truncated)
            fontError_ = "larger than " + std::to_string(kMaxFontBytes) + " bytes";
        else
            fontBytes_ = std::move(read.text);
    }
    auto [it, added] = fonts_.try_emplace(pixelSize, nullptr);
    if (added && fontError_.empty()) {
        // SDL reads straight from fontBytes_ without copying, so the string must stay unchanged
        // while a font is open. The argument 1 below makes the font free the stream when it
        // closes.
        SDL_RWops* bytes = SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size()));
        it->second = TTF_OpenFontIndexRW(bytes, 1, pixelSize, faceIndex_);
    }
    if (added && !it->second) {
        if (!fontError_.empty())
            TTF_SetError("%s", fontError_.c_str());
        Log::Write("font " + fontPath_ + ": " + TTF_GetError());
    }
    return it->second;
}

bool GlTextCache::fontAvailable(int pixelSize) {
    return Font(pixelSize) != nullptr;
}

// Pointers from Get and GetRim are invalid afterwards. The fonts have to be closed before
// fontBytes_ is cleared; resetting fontRead_ makes the next Font call read the new file.
void GlTextCache::SetFont(std::string fontPath, int faceIndex) {
    for (auto& [key, e] : entries_)
        glDeleteTextures(1, &e.texture);
    entries_.clear();
    for (auto& [size, font] : fonts_) {
        if (font)
            TTF_CloseFont(font);
    }
    fonts_.clear();
    fontPath_ = std::move(fontPath);
    faceIndex_ = faceIndex;
    fontBytes_.clear();
    fontError_.clear();
    fontRead_ = false;
}

bool GlTextCache::CanDraw(const std::string& utf8, std::string* error) {
    constexpr int kProbeSize = 24;
    TTF_Font* font = Font(kProbeSize);
    if (!font) {
        if (error)
            *error = "font '" + fontPath_ + "' cannot be opened: " + TTF_GetError();
        return false;
    }
    // Each character of the text must have a glyph of its own (no empty boxes).
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits. For C3 A9 the length is 2, C3 & 1F gives 3,
        // and (3 << 6) | 29 gives E9, the letter é.
        Uint32 code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (!TTF_GlyphIsProvided32(font, code)) {
            if (error)
                *error = "font '" + fontPath_ + "' has no glyph for U+" + std::to_string(code);
            return false;
        }
    }
    return true;
}

const GlTextCache::Entry* GlTextCache::Get(const std::string& utf8, int pixelSize, long frame,
                                           RenderStats& stats) {
    if (utf8.empty() || pixelSize <= 0)
        return nullptr;
    // The size holds no newline, so the first one ends it and keys cannot clash. GetRim's keys
    // have spaces before that newline, which keeps them apart from these.
    const std::string key = std::to_string(pixelSize) + '\n' + utf8;
    if (const Entry* kept = Find(key, frame))
        return kept;
    SDL_Surface* rgba = Rasterise(utf8, pixelSize);
    if (!rgba)
        return nullptr;
    // The pitch is in bytes and may include padding; Add wants the row length in pixels.
    const Entry* e = Add(key, rgba->w, rgba->h, rgba->pixels, rgba->pitch / 4, frame, stats);
    SDL_FreeSurface(rgba);
    return e;
}

const GlTextCache::Entry* GlTextCache::GetRim(const std::string& utf8, int pixelSize, int reach, float alpha,
                                              long frame, RenderStats& stats) {
    if (utf8.empty() || pixelSize <= 0 || reach <= 0)
        return nullptr;
    // Rounding first lets nearly equal opacities share one texture: 0.4 becomes step 102. The
    // drawing below uses the rounded value too, so the result matches its key.
    const int step = std::clamp(static_cast<int>(std::lround(alpha * 255.0f)), 0, 255);
    const std::string key =
        std::to_string(pixelSize) + ' ' + std::to_string(reach) + ' ' + std::to_string(step) + '\n' + utf8;
    if (const Entry* kept = Find(key, frame))
        return kept;
    SDL_Surface* glyphs = Rasterise(utf8, pixelSize);
    if (!glyphs)
        return nullptr;
    const int w = glyphs->w, h = glyphs->h, pitch = glyphs->pitch;
    // A 10 by 12 text with a reach of 2 gives parts of 14 by 16 and a texture of 33 rows.
    const int rimWidth = w + 2 * reach, rimHeight = h + 2 * reach, rows = 2 * rimHeight + 1;
    auto coverage = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0.0f;
        return static_cast<float>(static_cast<const Uint8*>(glyphs->pixels)[y * pitch + x * 4 + 3]) / 255.0f;
    };
    // Eight layers of one colour, each over the last: what shows through is the product of what
    // each lets through.
    const float a = static_cast<float>(step) / 255.0f;
    // Everything starts as opaque white and only alpha is written afterwards, so linear filtering
    // at the glyph edges blends no dark colour in.
    std::vector<Uint8> rim(static_cast<std::size_t>(rimWidth) * rows * 4, 255);
    auto alphaAt = [&](int x, int y) -> Uint8& {
        return rim[(static_cast<std::size_t>(y) * rimWidth + x) * 4 + 3];
    };
    for (int y = 0; y < rimHeight; ++y) {
        for (int x = 0; x < rimWidth; ++x) {
            alphaAt(x, rimHeight + 1 + y) =
                static_cast<Uint8>(std::lround(coverage(x - reach, y - reach) * 255.0f));
            float through = 1.0f;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // With a = 0.4, a texel fully covered by two of the moved copies lets through
                    // 0.6 * 0.6 = 0.36 and gets alpha 0.64, stored as 163.
                    if (dx != 0 || dy != 0)
                        through *= 1.0f - a * coverage(x - reach - dx * reach, y - reach - dy * reach);
                }
            }
            alphaAt(x, y) = static_cast<Uint8>(std::lround((1.0f - through) * 255.0f));
        }
    }
    // The buffer began opaque, so this row must be cleared; it keeps linear filtering from
    // bleeding one part into the other.
    for (int x = 0; x < rimWidth; ++x)
        alphaAt(x, rimHeight) = 0;
    SDL_FreeSurface(glyphs);
    Entry* e = Add(key, rimWidth, rows, rim.data(), rimWidth, frame, stats);
    // Add needed all the rows for the upload and the byte count; readers of the entry expect the
    // height of one part.
    e->height = rimHeight;
    return e;
}

// The pointer stays valid while other strings are added, since unordered_map does not move its
// elements, until Collect or SetFont erases the entry.
const GlTextCache::Entry* GlTextCache::Find(const std::string& key, long frame) {
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return nullptr;
    it->second.lastFrame = frame;
    return &it->second;
}

// The caller owns the returned surface and must free it.
SDL_Surface* GlTextCache::Rasterise(const std::string& utf8, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    if (!font)
        return nullptr;
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw)
        return nullptr;
    // ABGR8888 lays the bytes out as R, G, B, A in memory on little-endian machines.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

// Call only after Find has missed: emplace keeps an existing entry and the new texture would be
// lost. The new texture stays bound to the active unit.
GlTextCache::Entry* GlTextCache::Add(const std::string& key, int width, int height, const void* rgba,
                                     int rowPixels, long frame, RenderStats& stats) {
    Entry e;
    e.width = width;
    e.height = height;
    e.lastFrame = frame;
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    // Rows arrive top first; the interface quads flip v to match.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The row length is context state; left set, it would skew later uploads of other widths.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stats.textureBytes += static_cast<std::size_t>(e.width) * e.height * 4;
    ++rasterised_;
    return &entries_.emplace(key, e).first->second;
}

// Run this when no pointer to an old entry is still in use, as its texture is deleted with it.
void GlTextCache::Collect(long frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastFrame > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}
