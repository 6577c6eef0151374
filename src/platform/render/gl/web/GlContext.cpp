#include "platform/render/gl/GlContext.h"

#include <cstring>

namespace {
constexpr const char* kDesktopHeader = "#version 330 core";
// GLSL ES 3.00 has no default float precision in fragment shaders; high keeps depth and
// lighting as on the desktop.
constexpr const char* kWebHeader = "#version 300 es\nprecision highp float;\nprecision highp int;";
}  // namespace

void GlContext::RequestAttributes() {
    // OpenGL ES 3.0 is what WebGL 2 offers.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

// The browser paces frames with its animation callback; there is no swap interval to set.
void GlContext::Settle() {}

std::string GlContext::ShaderSource(const char* source) {
    std::string text(source);
    if (text.compare(0, std::strlen(kDesktopHeader), kDesktopHeader) == 0)
        text.replace(0, std::strlen(kDesktopHeader), kWebHeader);
    return text;
}
