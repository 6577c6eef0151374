#pragma once

#include <string>

#include <SDL.h>

// What differs between the desktop's OpenGL 3.3 core context and the browser's WebGL 2 one.
// The shaders are written once, for GLSL 3.30 core; the context rewrites their header.
class GlContext {
public:
    // Sets the SDL attributes for the context to request; call before creating the window.
    static void RequestAttributes();
    // Settles the new context (swap interval and the like).
    static void Settle();
    // The shader source as this context compiles it.
    static std::string ShaderSource(const char* source);
};
