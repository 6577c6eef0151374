#pragma once

#include "platform/render/gl/GlApi.h"

#include <map>
#include <string>
#include <unordered_map>

#include <SDL_ttf.h>

#include "platform/render/RenderStats.h"

// Strings rasterised once by SDL2_ttf into white-on-clear GL textures, kept while they are drawn:
// unchanged text is never rasterised again. Tint comes from the drawing colour.
class GlTextCache {
public:
    struct Entry {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        long lastFrame = 0;
    };

    // The build's font: the installed WenQuanYi face on the desktop, its subset in the page's data.
    static constexpr const char* kDefaultFont = TB_DEFAULT_FONT;

    explicit GlTextCache(std::string fontPath = kDefaultFont, int faceIndex = 0);
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    // The texture of `utf8` at `pixelSize`; null for empty text or a font that cannot be opened.
    const Entry* Get(const std::string& utf8, int pixelSize, long frame, RenderStats& stats);
    // That text with a rim, in one texture of two parts: rows 0 to height - 1 hold the rim, the
    // glyphs moved `reach` texels to each of the eight sides and laid over each other at opacity
    // `alpha` (an 8-bit step), so that drawn once it blends as the eight moved copies would one
    // after the other; one clear row below, the glyphs themselves, `reach` texels in from every side
    // of a part as large. `width` × `height` is one part's size; the texture is 2 height + 1 rows.
    const Entry* GetRim(const std::string& utf8, int pixelSize, int reach, float alpha, long frame,
                        RenderStats& stats);
    // Drops strings not drawn for a while.
    void Collect(long frame);
    int rasterised() const { return rasterised_; }
    bool fontAvailable(int pixelSize);
    // Draws with another font file from now on.
    void SetFont(std::string fontPath, int faceIndex = 0);
    // True when the font opens and has the glyphs of `utf8`; else false with the reason in `error`.
    bool CanDraw(const std::string& utf8, std::string* error);

private:
    TTF_Font* Font(int pixelSize);
    // The kept entry of `key`, marked as drawn in `frame`; null when there is none.
    const Entry* Find(const std::string& key, long frame);
    // The text rasterised white on clear, rows top first, R, G, B, A bytes; null when it cannot be.
    SDL_Surface* Rasterise(const std::string& utf8, int pixelSize);
    Entry* Add(const std::string& key, int width, int height, const void* rgba, int rowPixels, long frame,
               RenderStats& stats);

    std::string fontPath_;
    int faceIndex_;
    // The font file's bytes, read once (every size opens them from memory), and why they could
    // not be read.
    std::string fontBytes_;
    std::string fontError_;
    bool fontRead_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    int rasterised_ = 0;
};
