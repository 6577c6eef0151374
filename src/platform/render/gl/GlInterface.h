#pragma once

#include "platform/render/gl/GlApi.h"

#include <string>

#include <glm/glm.hpp>

#include "platform/render/RenderStats.h"
#include "platform/render/RenderView.h"
#include "platform/render/gl/GlPainter2D.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/ui/Rect.h"

class Backdrop;
class Canvas;
class GlRenderer;
class Image;
class LocalAdNetwork;
class Text;
class World;

// Draws the interface: screen canvases over the frame (scaled from their reference
// resolution), world canvases in the scene (the robots' labels), and the local ad network's
// adverts on top of everything.
class GlInterface {
public:
    // Adverts to show; none when null.
    const LocalAdNetwork* ads = nullptr;

    bool Init(std::string* error);
    // Adds the world-canvas and screen passes to `renderer`; they draw the current world.
    void Install(GlRenderer& renderer);

    void DrawWorldCanvases(World& world, const RenderView& view, RenderStats& stats);
    void DrawScreen(World& world, int width, int height, RenderStats& stats);

    GlPainter2D& painter() { return painter_; }

private:
    // `unit`: target units per sprite pixel, which sizes the sprites' kept borders.
    void DrawImage(const Image& image, const Rect& r, float unit, RenderStats& stats);
    void DrawBackdrop(const Backdrop& backdrop, const Rect& r);
    // Rasterised at `pixelSize`; with `fit` scaled to fill its rectangle's height (world canvases).
    void DrawText(const Text& text, const Rect& r, int pixelSize, bool fit = false);
    void DrawAds(int width, int height, RenderStats& stats);
    GLuint SpriteTexture(const std::string& name, RenderStats& stats, float* border);

    GlPainter2D painter_;
    GlTextureCache sprites_;
    long frame_ = 0;
};
