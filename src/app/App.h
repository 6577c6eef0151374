#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/FramePacer.h"
#include "app/OnlinePlay.h"
#include "app/SdlInput.h"
#include "app/SdlKeyboardGamepad.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/render/gl/GlInterface.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/Window.h"
#include "platform/ui/UISystem.h"

// The game in a window: owns the window, the renderer, the engine systems (input, interface,
// physics, audio), the local ad network and the world.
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
    // Why the run failed after Init (a screenshot that could not be written); empty when it did not.
    const std::string& failure() const { return failure_; }

    // Called with every SDL event before the app handles it (keyboard, gamepad).
    void AddEventHandler(std::function<void(const SDL_Event&)> handler) {
        eventHandlers_.push_back(std::move(handler));
    }

    World& world() { return *world_; }
    GlRenderer& renderer() { return renderer_; }
    GlInterface& interface() { return interface_; }
    InputSystem& input() { return input_; }
    LocalAdNetwork& ads() { return ads_; }
    Window& window() { return *window_; }
    // The pixels of the last frame drawn (before its swap).
    const Texture2D& lastFrame() const { return lastFrame_; }
    // Keep the last frame's pixels (costs a read-back each frame).
    bool capture = false;

private:
    // False with the reason when SDL found no display and fell back to drawing offscreen unasked.
    static bool HasDisplay(std::string* error);
    bool PollEvents();
    // A finger on the choice panel's button for `options_.join`, pushed as SDL would report it.
    void TapChoice(bool down);
    void UpdateView();
    // Pauses while the window has lost the player's attention (focus, hidden, minimised).
    void FollowAttention(Uint8 windowEvent);
    // Pauses while the platform covers the game (a page held upright shows its turn screen).
    void FollowCover();
    double Now() const;
    int PacedFrameRate() const;
    // A touch that goes down while an advert covers the screen belongs to the advert.
    bool TouchAdvert(glm::vec2 position);

    AppOptions options_;
    // Members are destroyed bottom up: the world first, then what it used.
    LocalAdNetwork ads_;
    std::unique_ptr<AudioDevice> audioDevice_;
    std::unique_ptr<Window> window_;
    GlRenderer renderer_;
    GlInterface interface_;
    InputSystem input_;
    UISystem ui_{input_};
    Physics physics_;
    AudioSystem audio_;
    // Outlives the world: an online battle leaves its room as the world closes.
    std::unique_ptr<OnlinePlay> online_;
    std::unique_ptr<World> world_;
    SdlInput sdlInput_;
    SdlKeyboardGamepad keys_;
    FramePacer pacer_;
    std::vector<std::function<void(const SDL_Event&)>> eventHandlers_;
    Texture2D lastFrame_;
    double lastFrameStart_ = 0.0;
    double lastStatsPrint_ = 0.0;
    int framesRun_ = 0;
    // Showing a screen without a 3D view, and the fingerprint of the picture last drawn of it.
    bool still_ = false;
    bool coverShown_ = false;
    std::size_t drawnSignature_ = 0;
    static constexpr int kStillScreenFrameRate = 30;
    bool quit_ = false;
    std::string failure_;
};
