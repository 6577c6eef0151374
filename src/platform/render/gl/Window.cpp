/*
 * Opens an SDL window together with its GL context and passes size, resize and swap calls through
 * to SDL. Create works in a fixed order: video subsystem, GL attributes, window, context, then
 * GlContext::Settle.
 */
#include "platform/render/gl/GlApi.h"

#include "platform/render/gl/Window.h"

#include "platform/render/gl/GlContext.h"

Window::~Window() {
    // The context goes before the window it was created for; either may be null after a Create
    // that stopped halfway.
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
}

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height, std::string* error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes while creating the window and context, so setting them later
    // would have no effect on either.
    GlContext::RequestAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);

    std::unique_ptr<Window> w(new Window());
    w->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Returning here destroys `w`, and its destructor frees only what was made.
    if (!w->window_) {
        if (error)
            *error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        if (error)
            *error = std::string("GL context: ") + SDL_GetError();
        return nullptr;
    }
    // The new context is current now, which a swap interval setting needs.
    GlContext::Settle();
    return w;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int Window::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::Resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}
