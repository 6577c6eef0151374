#pragma once

#include "platform/render/gl/GlApi.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderStats.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextCache.h"
#include "platform/render/gl/GlVertexStream.h"

// Flat drawing in screen pixels (origin bottom-left) for the interface: rectangles, textured
// quads, partly filled images and text. Quads sharing a texture go out in one draw call.
class GlPainter2D {
public:
    enum class Align { Left, Center, Right };

    explicit GlPainter2D(std::string fontPath = GlTextCache::kDefaultFont) : text_(std::move(fontPath)) {}
    ~GlPainter2D();
    GlPainter2D(const GlPainter2D&) = delete;
    GlPainter2D& operator=(const GlPainter2D&) = delete;

    bool Init(std::string* error);
    // Starts a frame in screen pixels of a `width` × `height` target.
    void Begin(int width, int height, long frame, RenderStats& stats);
    // From here on, positions go through `transform` to clip space (a world canvas's plane).
    void SetTransform(const glm::mat4& transform);
    void Rect(glm::vec2 min, glm::vec2 size, const glm::vec4& color);
    // uv0 at `min`, uv1 at the opposite corner.
    void Image(glm::vec2 min, glm::vec2 size, GLuint texture, glm::vec2 uv0, glm::vec2 uv1,
               const glm::vec4& color);
    // A texture whose outer `uvBorder` (fraction of the texture) keeps `border` units on every
    // side, the rest stretched (nine-slice); rounded panels keep their corners at any size.
    void SlicedImage(glm::vec2 min, glm::vec2 size, GLuint texture, float uvBorder, float border,
                     const glm::vec4& color);
    // A four-cornered shape in plain colours, corners counter-clockwise, colours blended between.
    void Quad(const glm::vec2 (&corners)[4], const glm::vec4 (&colors)[4]);
    // The part of the rectangle swept from 12 o'clock through `fill` (0 … 1) of a turn,
    // clockwise or not, showing `texture` over the rectangle (plain colour when 0).
    void RadialFill(glm::vec2 min, glm::vec2 size, float fill, const glm::vec4& color, GLuint texture = 0,
                    bool clockwise = true);
    // Text whose baseline box starts at `at` (bottom of the line), aligned about `at.x`.
    // Rasterised at `pixelSize`, drawn `scale` times as large, inside a rim of `outline` (none
    // when its alpha is 0). Returns the drawn size (zero when nothing could be drawn).
    glm::vec2 Text(const std::string& utf8, glm::vec2 at, int pixelSize, const glm::vec4& color,
                   Align align = Align::Left, float scale = 1.0f, const glm::vec4& outline = glm::vec4(0.0f));
    glm::vec2 MeasureText(const std::string& utf8, int pixelSize);
    void End();

    GlTextCache& text() { return text_; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    void Use(GLuint texture);
    void Flush();
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);

    GlProgram program_;
    GlTextCache text_;
    GlVertexStream stream_;
    GLuint white_ = 0;
    GLuint texture_ = 0;
    std::vector<Vertex> vertices_;
    RenderStats* stats_ = nullptr;
    long frame_ = 0;
};
