/*
 * Draws the user interface through one 2D painter in two passes: canvases that stand in the world,
 * tested against the scene's depth, and screen canvases with the ads over them. Install registers
 * both with the renderer, and each looks up the current world when it runs. Both walk a canvas's
 * graphics in draw order and share the helpers for images and text, which work in whatever units
 * the rectangle has, with y upwards. Painting happens between the painter's Begin and End.
 * DrawScreen advances frame_, the number that sprite textures are bound and collected with.
 */
#include "platform/render/gl/GlInterface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/AdOverlayLayout.h"
#include "platform/render/SpriteArt.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Backdrop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// World text is rasterised near the size it covers on the screen, picked from these steps so
// a label moving away is rasterised again only now and then; then scaled to its rectangle.
constexpr int kWorldTextSteps[] = {10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 56, 64};

// The pixel height a line of `lines` in `r` covers on screen under `transform` (canvas plane to
// clip space), as one of the raster steps.
int WorldRaster(const glm::mat4& transform, const Rect& r, int lines, const RenderView& view) {
    // Projects the middle of the rectangle's lower and upper edges; the distance between them on
    // screen is the height of the text block, even when the canvas is tilted.
    const glm::vec4 a = transform * glm::vec4(r.center().x, r.y, 0.0f, 1.0f);
    const glm::vec4 b = transform * glm::vec4(r.center().x, r.max().y, 0.0f, 1.0f);
    // A point at or behind the eye's plane has no usable position after the division by w, so the
    // smallest step is taken.
    if (a.w <= 1e-4f || b.w <= 1e-4f)
        return kWorldTextSteps[0];
    // Clip space runs from -1 to 1 after the division, two units across the picture, so half the
    // size converts it to pixels.
    const glm::vec2 half(view.width * 0.5f, view.height * 0.5f);
    const float pixels = glm::length((glm::vec2(b) / b.w - glm::vec2(a) / a.w) * half);
    // A line's box is about 1.2 times its font size.
    const float wanted = pixels / static_cast<float>(std::max(lines, 1)) / 1.2f;
    // Takes the first step that is large enough: two lines covering 60 pixels want 60 / 2 / 1.2 =
    // 25 and get 28. Beyond the last step the text is enlarged instead.
    for (int step : kWorldTextSteps) {
        if (static_cast<float>(step) >= wanted)
            return step;
    }
    return kWorldTextSteps[std::size(kWorldTextSteps) - 1];
}
// A world canvas's sprite borders: units per sprite pixel.
constexpr float kWorldUnit = 0.01f;

// The text's lines; a line break at the very end starts no line of its own.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // With no further break, find returns its largest value and the minimum turns that into
        // the end of the text. "a\n\nb" gives "a", an empty line and "b"; "a\n" gives just "a".
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool GlInterface::Init(std::string* error) {
    return painter_.Init(error);
}

// The passes keep a pointer to this object, so it must stay alive and in place for as long as the
// renderer can run them.
void GlInterface::Install(GlRenderer& renderer) {
    renderer.AddWorldPass([this](const RenderView& view, RenderStats& stats) {
        if (World::HasCurrent())
            DrawWorldCanvases(World::Current(), view, stats);
    });
    renderer.AddOverlayPass([this](const RenderView& view, RenderStats& stats) {
        if (World::HasCurrent())
            DrawScreen(World::Current(), view.width, view.height, stats);
    });
}

// Also turns the border from a fraction of the sprite's shorter side into pixels: 0.25 of a 64 by
// 32 sprite is 8. Without a texture both results are 0, and callers may then fall back to a plain
// rectangle.
GLuint GlInterface::SpriteTexture(const std::string& name, RenderStats& stats, float* border) {
    const SpriteArt::Sprite& sprite = SpriteArt::Get(name);
    *border = 0.0f;
    if (!sprite.texture)
        return 0;
    *border = sprite.border * static_cast<float>(std::min(sprite.texture->width(), sprite.texture->height()));
    return sprites_.Bind(*sprite.texture, frame_, stats);
}

void GlInterface::DrawImage(const Image& image, const Rect& r, float unit, RenderStats& stats) {
    float borderPixels = 0.0f;
    const GLuint texture = SpriteTexture(image.sprite, stats, &borderPixels);
    const glm::vec4 color = image.DrawColor();
    const float fill = image.ClampedFill();
    const SpriteArt::Sprite& sprite = SpriteArt::Get(image.sprite);
    // `unit` takes the border from sprite pixels into the units of the rectangle: the canvas scale
    // on screen, kWorldUnit in the world.
    auto sliced = [&](glm::vec2 min, glm::vec2 size) {
        if (texture)
            painter_.SlicedImage(min, size, texture, sprite.border, borderPixels * unit, color);
        else
            painter_.Rect(min, size, color);
    };
    switch (image.fillMethod) {
        case Image::FillMethod::None:
            sliced(r.min(), r.size());
            break;
        case Image::FillMethod::Horizontal:
            // A horizontal fill narrows the image from its right side instead of cutting it: 200
            // wide at 0.25 is drawn 50 wide with its borders in place. At 0 there is nothing to
            // draw.
            if (fill > 0.0f)
                sliced(r.min(), {r.width * fill, r.height});
            break;
        case Image::FillMethod::Radial:
            painter_.RadialFill(r.min(), r.size(), fill, color, texture, image.fillClockwise);
            break;
    }
}

void GlInterface::DrawBackdrop(const Backdrop& backdrop, const Rect& r) {
    const glm::vec4 tint = backdrop.DrawColor();
    const glm::vec4 top = backdrop.skyTop * tint, horizon = backdrop.skyHorizon * tint;
    // Corners run from bottom left through bottom right and top right to top left, and the colours
    // follow the same order, which puts the horizon at the bottom.
    painter_.Quad({r.min(), {r.max().x, r.y}, r.max(), {r.x, r.max().y}}, {horizon, horizon, top, top});
    // Columns a few pixels wide: the hills' outline stays smooth at any size.
    const int columns = std::clamp(static_cast<int>(r.width / 6.0f), 16, 320);
    // Painted in list order, so later hills cover earlier ones.
    for (const Backdrop::Hills& h : backdrop.hills) {
        const glm::vec4 lit = h.color * tint;
        for (int i = 0; i < columns; ++i) {
            // The right edge of one column is computed exactly as the left edge of the next, so
            // the outline has no steps or gaps.
            const float u0 = static_cast<float>(i) / columns, u1 = static_cast<float>(i + 1) / columns;
            const float h0 = std::clamp(Backdrop::HeightAt(h, u0), 0.0f, 1.0f);
            const float h1 = std::clamp(Backdrop::HeightAt(h, u1), 0.0f, 1.0f);
            // Darker towards the bottom, as if the near slope faced away from the light.
            auto shade = [&](float v) { return glm::vec4(glm::vec3(lit) * (0.7f + 0.3f * v / 0.6f), lit.a); };
            const float x0 = r.x + u0 * r.width, x1 = r.x + u1 * r.width;
            // The shade factor is 0.7 at the bottom, 1.0 at a height of 0.6 and 1.2 at full
            // height; alpha is not shaded.
            painter_.Quad({{x0, r.y}, {x1, r.y}, {x1, r.y + h1 * r.height}, {x0, r.y + h0 * r.height}},
                          {shade(0), shade(0), shade(h1), shade(h0)});
        }
    }
}

// Measures every line at the raster size first, because the block's total height decides where the
// first line goes. With `fit` the block is scaled up or down to the rectangle; otherwise it keeps
// its size and may reach beyond it.
void GlInterface::DrawText(const Text& text, const Rect& r, int pixelSize, bool fit) {
    const std::vector<std::string> lines = Lines(text.text);
    if (lines.empty())
        return;
    const int raster = std::max(1, pixelSize);
    std::vector<glm::vec2> sizes;
    glm::vec2 block(0.0f);
    for (const std::string& line : lines) {
        glm::vec2 s = painter_.MeasureText(line, raster);
        // A line that measures no height, such as a blank one, still takes up room.
        if (s.y <= 0.0f)
            s.y = static_cast<float>(raster);
        sizes.push_back(s);
        block.x = std::max(block.x, s.x);
        block.y += s.y;
    }
    float scale = 1.0f;
    if (fit && block.y > 0.0f) {
        // Fits the height first and falls back to the width if that is too wide: a block of 100 by
        // 20 in a rectangle of 60 by 40 would be scaled by 2 to a width of 200, so 0.6 is used.
        scale = r.height / block.y;
        if (block.x * scale > r.width && block.x > 0.0f)
            scale = r.width / block.x;
    }
    const int a = static_cast<int>(text.alignment);
    // Relies on the alignment values running row by row, three to a row: 5 gives column 2 and row
    // 1, the middle of the right side.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float height = block.y * scale;
    // The upper edge of the block. In a rectangle from 0 to 100 with a block 40 high it is 100, 70
    // or 40 for the three rows.
    float top = row == 0 ? r.y + r.height : (row == 1 ? r.y + (r.height + height) * 0.5f : r.y + height);
    const float x = column == 0 ? r.x : (column == 1 ? r.x + r.width * 0.5f : r.x + r.width);
    const auto align = column == 0 ? GlPainter2D::Align::Left
                                   : (column == 1 ? GlPainter2D::Align::Center : GlPainter2D::Align::Right);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lowered before drawing, so `top` is by then the lower edge of this line. Blank lines
        // move it as well but draw nothing.
        top -= sizes[i].y * scale;
        if (!lines[i].empty())
            painter_.Text(lines[i], {x, top}, raster, text.DrawColor(), align, scale, text.outline);
    }
}

void GlInterface::DrawWorldCanvases(World& world, const RenderView& view, RenderStats& stats) {
    bool begun = false;
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
        if (!canvas->enabled || canvas->renderMode != Canvas::RenderMode::WorldSpace ||
            !canvas->isRootCanvas())
            continue;
        // Begun at the first canvas that qualifies, so a world without any leaves the GL state
        // untouched.
        if (!begun) {
            painter_.Begin(view.width, view.height, frame_, stats);
            // Labels hide behind hills but never hide each other.
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            begun = true;
        }
        // A world canvas is read from the side its forward axis points to (labels turn it to the
        // camera), where its +x runs to the viewer's left: mirror x so its text reads left to right.
        const glm::mat4 transform = view.projection * view.view * canvas->transform().localToWorldMatrix() *
                                    glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
        painter_.SetTransform(transform);
        for (Graphic* g : canvas->GraphicsInDrawOrder()) {
            const RectTransform* rt = g->rectTransform();
            if (!rt)
                continue;
            if (const auto* image = dynamic_cast<const Image*>(g))
                DrawImage(*image, rt->CanvasRect(), kWorldUnit, stats);
            else if (const auto* text = dynamic_cast<const Text*>(g)) {
                const Rect r = rt->CanvasRect();
                // Because the text is fitted to its rectangle, the raster step changes how sharp
                // it looks, not the space it is meant to fill.
                DrawText(*text, r,
                         WorldRaster(transform, r, static_cast<int>(Lines(text->text).size()), view), true);
            }
        }
    }
    // Depth writes must come back on: GL's depth clear obeys the same mask and would otherwise do
    // nothing.
    if (begun) {
        painter_.End();
        glDepthMask(GL_TRUE);
    }
}

void GlInterface::DrawScreen(World& world, int width, int height, RenderStats& stats) {
    // The number moves on only here; DrawWorldCanvases uses the one it finds.
    ++frame_;
    painter_.Begin(width, height, frame_, stats);
    for (Canvas* canvas : Canvas::ScreenCanvasesInDrawOrder(world)) {
        const float scale = canvas->scaleFactor();
        for (Graphic* g : canvas->GraphicsInDrawOrder()) {
            const RectTransform* rt = g->rectTransform();
            if (!rt)
                continue;
            if (const auto* image = dynamic_cast<const Image*>(g)) {
                DrawImage(*image, rt->ScreenRect(), scale, stats);
            } else if (const auto* backdrop = dynamic_cast<const Backdrop*>(g)) {
                DrawBackdrop(*backdrop, rt->ScreenRect());
            } else if (const auto* text = dynamic_cast<const Text*>(g)) {
                // The font size follows the canvas scale, so 18 at a scale of 1.5 is rasterised at
                // 27; a tiny scale still leaves 1 pixel.
                const int pixels = std::max(1, static_cast<int>(std::lround(text->fontSize * scale)));
                DrawText(*text, rt->ScreenRect(), pixels);
            }
        }
    }
    // Comes after every canvas so that the ads cover the interface.
    if (ads)
        DrawAds(width, height, stats);
    painter_.End();
    // Runs once this frame's sprites have been bound under the same number, so they count as in
    // use.
    sprites_.Collect(frame_);
}

// The banner is painted first; an overlay then dims it with the rest of the picture.
void GlInterface::DrawAds(int width, int height, RenderStats& stats) {
    const AdOverlayLayout layout(width, height);
    const float h = static_cast<float>(height);
    float border = 0.0f;
    const LocalAdNetwork::BannerView banner = ads->CurrentBanner();
    if (banner.visible) {
        const Rect strip = layout.Banner(banner);
        painter_.Rect(strip.min(), strip.size(), {0.1f, 0.11f, 0.16f, 0.94f});
        // A stripe along the strip's lower edge, 5 pixels on a height of 100 and never less than
        // 2.
        painter_.Rect(strip.min(), {strip.width, std::max(2.0f, strip.height * 0.05f)},
                      {0.98f, 0.62f, 0.2f, 1.0f});
        static const std::string kCaption = "广告 · 精品游戏推荐";
        int text = std::max(10, static_cast<int>(strip.height * 0.42f));
        // A narrow banner (a phone held upright) takes a smaller caption rather than spill over.
        const float wide = painter_.MeasureText(kCaption, text).x;
        // Shrinks in proportion: a caption 400 wide at size 21 on a strip of 300 becomes 21 × 270
        // / 400, cut to 14. The floor of 8 holds even if the caption is then still too wide.
        if (wide > strip.width * 0.9f && wide > 0.0f)
            text = std::max(8, static_cast<int>(text * strip.width * 0.9f / wide));
        // Text is placed by its lower edge, so it is moved down by half of a line's height of
        // about 1.2 times its size.
        painter_.Text(kCaption, {strip.center().x, strip.center().y - text * 0.6f}, text, {1, 1, 1, 1},
                      GlPainter2D::Align::Center);
    }
    const LocalAdNetwork::Overlay overlay = ads->CurrentOverlay();
    if (overlay.kind == LocalAdNetwork::OverlayKind::None)
        return;
    const bool rewarded = overlay.kind == LocalAdNetwork::OverlayKind::RewardedVideo;
    painter_.Rect({0, 0}, {static_cast<float>(width), h}, {0.0f, 0.0f, 0.0f, 0.8f});
    const Rect card = layout.card();
    const glm::vec4 accent =
        rewarded ? glm::vec4(0.3f, 0.55f, 0.95f, 1.0f) : glm::vec4(0.96f, 0.55f, 0.18f, 1.0f);
    // Each SpriteTexture call overwrites `border`, so the card has to be drawn before the next
    // sprite is fetched.
    const GLuint cardTexture = SpriteTexture("ui_card", stats, &border);
    painter_.SlicedImage(card.min(), card.size(), cardTexture, SpriteArt::Get("ui_card").border, border,
                         accent);
    // Sizes follow the picture's height: at 720 the title is 64 and the lines are 32.
    const int title = std::max(12, static_cast<int>(h * 0.09f));
    const int line = std::max(10, static_cast<int>(h * 0.045f));
    const float cx = card.center().x;
    painter_.Text(rewarded ? "激励视频" : "精彩推荐", {cx, card.y + card.height * 0.58f}, title, {1, 1, 1, 1},
                  GlPainter2D::Align::Center);
    painter_.Text(rewarded ? "看完视频即可领取奖励" : "点击了解更多", {cx, card.y + card.height * 0.36f},
                  line, {1, 1, 1, 0.9f}, GlPainter2D::Align::Center);
    painter_.Text("广告", {card.x + line * 0.6f, card.y + line * 0.5f}, line, {1, 1, 1, 0.7f});

    const Rect close = layout.close();
    if (overlay.closable) {
        const GLuint closeTexture = SpriteTexture("ui_close", stats, &border);
        painter_.Image(close.min(), close.size(), closeTexture, {0, 0}, {1, 1}, {1, 1, 1, 1});
    } else {
        const GLuint disc = SpriteTexture("ui_joystick_handle", stats, &border);
        painter_.Image(close.min(), close.size(), disc, {0, 0}, {1, 1}, {0.15f, 0.15f, 0.18f, 0.9f});
        // Rounded up, so 2.1 seconds show as 3 and 0 appears only when no time is left.
        const int seconds = static_cast<int>(std::ceil(std::max(0.0, overlay.secondsLeft)));
        const int size = static_cast<int>(close.height * 0.5f);
        painter_.Text(std::to_string(seconds), {close.center().x, close.center().y - size * 0.62f}, size,
                      {1, 1, 1, 1}, GlPainter2D::Align::Center);
    }
}
