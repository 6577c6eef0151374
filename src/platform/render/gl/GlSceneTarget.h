#pragma once

#include "platform/render/gl/GlApi.h"

#include <glm/glm.hpp>

// An offscreen colour and depth buffer the 3D scene is drawn into at a share of the window's
// pixels, then stretched over the window, so fewer pixels are shaded while the interface drawn
// afterwards keeps the window's full resolution.
class GlSceneTarget {
public:
    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    // Binds the target at `size` pixels, making it anew when the size changed. False when the
    // driver refused it (the caller then draws straight into the window).
    bool Bind(glm::ivec2 size);
    // Stretches the target over the window's `size` pixels and binds the window again; a whole
    // multiple of the target's size repeats its pixels, any other size filters them.
    void Present(glm::ivec2 size);

private:
    void Release();

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    glm::ivec2 size_{0};
};
