#include "platform/render/gl/GlContext.h"

void GlContext::RequestAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

void GlContext::Settle() {
    // The pacer caps the frame rate; vertical sync would fight it.
    SDL_GL_SetSwapInterval(0);
}

std::string GlContext::ShaderSource(const char* source) {
    return source;
}
