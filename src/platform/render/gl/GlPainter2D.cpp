/*
 * Collects coloured, textured triangles on the CPU and sends them to the GPU in as few draw calls
 * as their textures allow. The shape methods break down into Triangle, and vertices wait in one
 * list until the texture or transform changes, or the frame ends, when Flush sends them. Shapes
 * are merged only with direct neighbours, so later ones still land on top of earlier ones. Init
 * comes first, then drawing and text measuring between Begin and End, with no other shader program
 * bound in between, since Flush draws with whatever program is in use.
 */
#include "platform/render/gl/GlPainter2D.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace {

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// GLSL ES has no default float precision in fragment shaders, so the precision line is needed
// there; desktop GLSL accepts it without effect.
const char* const kFragment = R"(#version 330 core
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace

// Needs the GL context still current. white_ stays 0 when Init failed or never ran.
GlPainter2D::~GlPainter2D() {
    if (white_)
        glDeleteTextures(1, &white_);
}

bool GlPainter2D::Init(std::string* error) {
    if (!program_.Build(kVertex, kFragment, error))
        return false;
    // The attribute numbers 0, 1 and 2 must match the layout locations in kVertex.
    stream_.Create(
        sizeof(Vertex),
        {{0, 2, offsetof(Vertex, position)}, {1, 2, offsetof(Vertex, uv)}, {2, 4, offsetof(Vertex, color)}});
    // One white texel lets plain shapes use the same shader as textured ones: white times the
    // vertex colour is that colour, so no second program is needed.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this setting the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Keeps the address of `stats`, which must live until End. The vertex list is emptied before
// SetTransform, whose Flush then has nothing to draw. In an 800 × 600 target the projection takes
// (0, 0) to clip (-1, -1) and (400, 300) to the centre.
void GlPainter2D::Begin(int width, int height, long frame, RenderStats& stats) {
    stats_ = &stats;
    frame_ = frame;
    texture_ = white_;
    vertices_.clear();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uTexture", 0);
    SetTransform(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
}

void GlPainter2D::SetTransform(const glm::mat4& transform) {
    // Waiting vertices were placed for the old transform, and a uniform holds for a whole draw
    // call, so they must go out first.
    Flush();
    program_.Use();
    program_.Set("uTransform", transform);
}

// Flush binds texture_, so it has to run before the new name is stored. Shapes textured A, B, A
// therefore cost three draws, and A, A, B two.
void GlPainter2D::Use(GLuint texture) {
    if (texture != texture_)
        Flush();
    texture_ = texture;
}

void GlPainter2D::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void GlPainter2D::Image(glm::vec2 min, glm::vec2 size, GLuint texture, glm::vec2 uv0, glm::vec2 uv1,
                        const glm::vec4& color) {
    Use(texture);
    const glm::vec2 max = min + size;
    // Corners run counter-clockwise from `min`, split along the diagonal from a to c. A caller
    // flips the picture by swapping v between uv0 and uv1, as Text does.
    const Vertex a{min, uv0, color}, b{{max.x, min.y}, {uv1.x, uv0.y}, color};
    const Vertex c{max, uv1, color}, d{{min.x, max.y}, {uv0.x, uv1.y}, color};
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void GlPainter2D::Quad(const glm::vec2 (&corners)[4], const glm::vec4 (&colors)[4]) {
    Use(white_);
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {corners[i], {0.5f, 0.5f}, colors[i]};
    Triangle(v[0], v[1], v[2]);
    Triangle(v[0], v[2], v[3]);
}

void GlPainter2D::Rect(glm::vec2 min, glm::vec2 size, const glm::vec4& color) {
    Image(min, size, white_, {0, 0}, {1, 1}, color);
}

void GlPainter2D::RadialFill(glm::vec2 min, glm::vec2 size, float fill, const glm::vec4& color,
                             GLuint texture, bool clockwise) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0.0f)
        return;
    Use(texture ? texture : white_);
    const glm::vec2 center = min + size * 0.5f;
    const glm::vec2 half = size * 0.5f;
    // A fan of thin slices; each edge point is pushed out to the rectangle's border.
    const int slices = std::max(1, static_cast<int>(std::ceil(fill * 64.0f)));
    auto edge = [&](float turn) {
        const float angle = turn * 6.2831853f;
        // Turn 0 points up and, clockwise, a quarter turn points right.
        const glm::vec2 dir(clockwise ? std::sin(angle) : -std::sin(angle), std::cos(angle));
        // Scales the direction until its longer component is 1, which puts it on the border of a
        // square. An eighth of a turn gives (0.707, 0.707) and a reach of 1.414, hence exactly the
        // top right corner once multiplied by `half`.
        const float reach = 1.0f / std::max(std::abs(dir.x), std::abs(dir.y));
        const glm::vec2 p = center + dir * reach * half;
        return Vertex{p, (p - min) / size, color};
    };
    const Vertex middle{center, {0.5f, 0.5f}, color};
    for (int i = 0; i < slices; ++i) {
        const float t0 = fill * static_cast<float>(i) / slices,
                    t1 = fill * static_cast<float>(i + 1) / slices;
        Triangle(middle, edge(t0), edge(t1));
    }
}

// Goes through the same cache as Text, so measuring may rasterise the string, and it needs the
// frame and stats set by Begin.
glm::vec2 GlPainter2D::MeasureText(const std::string& utf8, int pixelSize) {
    const GlTextCache::Entry* e = text_.Get(utf8, pixelSize, frame_, *stats_);
    return e ? glm::vec2(e->width, e->height) : glm::vec2(0.0f);
}

void GlPainter2D::SlicedImage(glm::vec2 min, glm::vec2 size, GLuint texture, float uvBorder, float border,
                              const glm::vec4& color) {
    // Opposite borders may meet but not overlap. A 100 × 30 panel with a border of 20 gets 15; its
    // middle row then has no height and is skipped below, leaving six quads.
    border = std::min({border, size.x * 0.5f, size.y * 0.5f});
    if (border <= 0.0f || uvBorder <= 0.0f) {
        Image(min, size, texture, {0, 0}, {1, 1}, color);
        return;
    }
    // Three columns and three rows: the corners keep their shape, edges and middle stretch.
    const float xs[4] = {min.x, min.x + border, min.x + size.x - border, min.x + size.x};
    const float ys[4] = {min.y, min.y + border, min.y + size.y - border, min.y + size.y};
    const float us[4] = {0.0f, uvBorder, 1.0f - uvBorder, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const glm::vec2 lo(xs[col], ys[row]), hi(xs[col + 1], ys[row + 1]);
            if (hi.x - lo.x <= 0.0f || hi.y - lo.y <= 0.0f)
                continue;
            Image(lo, hi - lo, texture, {us[col], us[row]}, {us[col + 1], us[row + 1]}, color);
        }
    }
}

glm::vec2 GlPainter2D::Text(const std::string& utf8, glm::vec2 at, int pixelSize, const glm::vec4& color,
                            Align align, float scale, const glm::vec4& outline) {
    const GlTextCache::Entry* e = text_.Get(utf8, pixelSize, frame_, *stats_);
    if (!e)
        return glm::vec2(0.0f);
    // The returned size covers the glyphs only; the rim reaches outside it.
    const glm::vec2 size = glm::vec2(e->width, e->height) * scale;
    glm::vec2 min = at;
    if (align == Align::Center)
        min.x -= size.x * 0.5f;
    if (align == Align::Right)
        min.x -= size.x;
    // Whole pixels keep screen text sharp; scaled text (in the world) has no pixel grid.
    if (scale == 1.0f)
        min = glm::floor(min);
    // The text texture's first row is its top.
    // Eight copies a little out from the glyphs make the rim. Text at full opacity takes them
    // from one texture with the glyphs beside them, laid over the lot (two layers of blended
    // pixels instead of nine); fading text, whose rim's opacity changes every frame, draws the
    // copies one by one.
    const int reachTexels = std::max(1, static_cast<int>(std::lround(pixelSize / 16.0f)));
    const float reach = static_cast<float>(reachTexels) * scale;
    const GlTextCache::Entry* baked =
        outline.a > 0.0f && color.a >= 1.0f
            ? text_.GetRim(utf8, pixelSize, reachTexels, outline.a, frame_, *stats_)
            : nullptr;
    // The baked texture holds the rim in its first `height` rows, one spare row, then the glyphs
    // in an area of the same height, inset by the rim's reach. With a height of 24 and a reach of
    // 2 there are 49 rows: the rim fills 0 to 24 and the glyphs start at row 27.
    if (baked) {
        const float rows = static_cast<float>(2 * baked->height + 1),
                    half = static_cast<float>(baked->height);
        const float glyphTop = (half + 1.0f + static_cast<float>(reachTexels)) / rows;
        // The rim's opacity went into the texture through GetRim, so the tint's alpha is 1 here;
        // passing outline.a again would apply it twice.
        Image(min - glm::vec2(reach), glm::vec2(baked->width, baked->height) * scale, baked->texture,
              {0, half / rows}, {1, 0}, glm::vec4(glm::vec3(outline), 1.0f));
        const float u0 = static_cast<float>(reachTexels) / static_cast<float>(baked->width);
        Image(min, size, baked->texture, {u0, glyphTop + static_cast<float>(e->height) / rows},
              {1.0f - u0, glyphTop}, color);
        return size;
    }
    // Also the way out when GetRim gives nothing. The rim's alpha is multiplied by the text's, so
    // both fade together.
    if (outline.a > 0.0f) {
        const glm::vec4 rim(glm::vec3(outline), outline.a * color.a);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0)
                    Image(min + glm::vec2(dx, dy) * reach, size, e->texture, {0, 1}, {1, 0}, rim);
            }
        }
    }
    Image(min, size, e->texture, {0, 1}, {1, 0}, color);
    return size;
}

void GlPainter2D::Flush() {
    if (vertices_.empty())
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    stream_.Bind();
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    // Respecifying the whole buffer lets the driver hand out new storage instead of waiting for a
    // draw still reading the old one.
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++stats_->drawCalls;
    stats_->triangles += static_cast<long long>(vertices_.size() / 3);
    // Vertex bytes are added to the same counter as the renderer's instance matrices.
    stats_->instanceBytes += static_cast<std::size_t>(bytes);
    vertices_.clear();
}

// Flush comes before Collect because waiting vertices may still use a text texture that Collect
// would free. Depth testing and culling stay off afterwards.
void GlPainter2D::End() {
    Flush();
    text_.Collect(frame_);
    glDisable(GL_BLEND);
}
