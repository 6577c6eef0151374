#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/FramePacer.h"
#include "app/SdlInput.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/Window.h"

// The game in a window: owns the window, the renderer and the world.
// RunFrame does one frame and returns, so any outer loop (a desktop loop that sleeps for the
// pacer, or a browser's animation callback) can drive it.
class App {
public:
    App();
    ~App();

    // Opens the window and loads the first scene. False with the reason in `error`.
    bool Init(const AppOptions& options, std::string* error);
    // Events, one world step (update, then draw), the swap. False once the app should end.
    bool RunFrame();
    // Seconds the caller should wait before the next RunFrame to honour the target frame rate.
    double FrameDelay() const;

    World& world() { return *world_; }
    GlRenderer& renderer() { return renderer_; }
    InputSystem& input() { return input_; }
    Window& window() { return *window_; }
    // The pixels of the last frame drawn (before its swap).
    const Texture2D& lastFrame() const { return lastFrame_; }
    // Keep the last frame's pixels (costs a read-back each frame).
    bool capture = false;

private:
    bool PollEvents();
    void UpdateView();
    double Now() const;

    AppOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Window> window_;
    GlRenderer renderer_;
    InputSystem input_;
    SdlInput sdlInput_;
    FramePacer pacer_;
    Texture2D lastFrame_;
    double lastFrameStart_ = 0.0;
    double lastStatsPrint_ = 0.0;
    int framesRun_ = 0;
    bool quit_ = false;
};
