#pragma once

#include "platform/render/gl/GlApi.h"

#include <glm/glm.hpp>

#include "platform/render/gl/GlProgram.h"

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
    // driver refused it or its stretching shader (the caller then draws straight into the window).
    bool Bind(glm::ivec2 size);
    // Stretches the target over the window's `size` pixels (with depth test, blending and face
    // culling off) and leaves the window bound; a whole multiple of the target's size repeats
    // its pixels, any other size filters them.
    void Present(glm::ivec2 size);

private:
    void Release();

    GlProgram stretch_;
    GLuint vertexArray_ = 0;
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;  // a texture, drawn over the window by `stretch_`
    GLuint depth_ = 0;
    glm::ivec2 size_{0};
};
