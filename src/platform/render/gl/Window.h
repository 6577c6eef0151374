#pragma once

#include <memory>
#include <string>

#include <SDL.h>

// An SDL window with a GL context (OpenGL 3.3 core on the desktop, WebGL 2 in the browser),
// resizable and high-DPI aware. Sizes are in pixels of the drawable.
class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Null, with the reason in `error`, when no window or context can be had.
    static std::unique_ptr<Window> Create(const std::string& title, int width, int height,
                                          std::string* error);

    int drawableWidth() const;
    int drawableHeight() const;
    // Window size in screen points (differs from pixels on high-DPI screens).
    int windowWidth() const;
    int windowHeight() const;
    void Resize(int width, int height);
    void Swap();
    SDL_Window* handle() const { return window_; }
    Uint32 id() const { return SDL_GetWindowID(window_); }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};
