#include "app/App.h"

#include "content/looks/GroundTextures.h"

#include <cstdio>

#include <SDL.h>

#include "app/PageCover.h"
#include "app/SceneShare.h"
#include "app/ScreenSignature.h"
#include "battle/Settings.h"
#include "content/GameScenes.h"
#include "platform/ads/AdSdk.h"
#include "platform/camera/Camera.h"
#include "platform/core/Pause.h"
#include "platform/core/Random.h"
#include "platform/render/AdOverlayLayout.h"
#include "platform/ui/RectTransform.h"
#include "widgets/PauseMenu.h"

namespace {

// Longest frame time fed to the world, so a stall (window drag, debugger) is not one huge step.
constexpr float kMaxFrameTime = 0.1f;

// Characters every screen shows: the font must draw them all.
constexpr const char* kFontProbe = "FPS:0123456789匹配中成功正在进入游戏";

}  // namespace

App::App() = default;

App::~App() {
    // The world goes before the systems, the window and the ad network it uses.
    world_.reset();
    AdSdk::Install(nullptr);
}

bool App::Init(const AppOptions& options, std::string* error) {
    options_ = options;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        if (error)
            *error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    if (!HasDisplay(error))
        return false;
    SdlInput::ConfigureHints();
    window_ = Window::Create("Tank Battle", options.width, options.height, error);
    if (!window_)
        return false;
    if (!renderer_.Init(error) || !interface_.Init(error))
        return false;
    if (!options.font.empty())
        interface_.painter().text().SetFont(options.font);
    if (!interface_.painter().text().CanDraw(kFontProbe, error))
        return false;
    renderer_.terrainTexture = GroundTextures::ForLayer;
    interface_.ads = &ads_;
    interface_.Install(renderer_);
    sdlInput_.capture = [this](glm::vec2 p) { return TouchAdvert(p); };
    sdlInput_.hold = [this] { return ads_.CurrentOverlay().kind != LocalAdNetwork::OverlayKind::None; };
    AdSdk::Install(&ads_);
    audioDevice_ = AudioDevice::OpenDefault();

    world_ = std::make_unique<World>();
    world_->AddSystem(&input_);
    world_->AddSystem(&ui_);
    world_->AddSystem(&physics_);
    world_->AddSystem(&audio_);
    world_->AddSystem(&renderer_);
    UpdateView();
    if (options.seed)
        Random::InitState(static_cast<std::uint32_t>(*options.seed));
    const BattleScene::Options battle{.terrainSeed = options.seed};
    GameScenes::RegisterAll(*world_, battle);
    if (!options.server.empty()) {
        online_ = OnlinePlay::Create(*world_, options.server, battle, error);
        if (!online_)
            return false;
    }
    // The menu makes the services every scene relies on; a later start scene is loaded over it.
    world_->LoadSceneNow(GameScenes::Menu);
    if (options.scene != GameScenes::Menu)
        world_->LoadSceneNow(options.scene);
    lastFrameStart_ = Now();
    return true;
}

bool App::HasDisplay(std::string* error) {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "offscreen" && driver != "dummy")
        return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && driver == asked)
        return true;
    if (error)
        *error =
            "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset or unusable); "
            "set SDL_VIDEODRIVER=offscreen to run without a window";
    return false;
}

void App::FollowCover() {
    // Held again every frame while covered: a focus event or a new scene cannot start the battle
    // behind the cover.
    const bool shown = PageCover::Shown();
    if (shown)
        Pause::Hold(Pause::Reason::Focus);
    else if (coverShown_)
        Pause::Release(Pause::Reason::Focus);
    coverShown_ = shown;
}

double App::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

int App::PacedFrameRate() const {
    // A still screen needs only a few frames a second for its timers and taps.
    return still_ ? kStillScreenFrameRate : world_->clock().targetFrameRate;
}

double App::FrameDelay() const {
    return pacer_.Delay(Now(), PacedFrameRate());
}

bool App::TouchAdvert(glm::vec2 position) {
    const LocalAdNetwork::Overlay overlay = ads_.CurrentOverlay();
    switch (AdOverlayLayout(input_.screenWidth(), input_.screenHeight()).HitTest(overlay, position)) {
        case AdOverlayLayout::Tap::Close:
            ads_.CloseOverlay();
            return true;
        case AdOverlayLayout::Tap::Advert:
            ads_.ClickOverlay();
            return true;
        case AdOverlayLayout::Tap::None:
            break;
    }
    return overlay.kind != LocalAdNetwork::OverlayKind::None;
}

void App::TapChoice(bool down) {
    static const char* const kChoices[] = {"choose_cannon", "choose_tank", "choose_man"};
    SceneObject* choice = world_->Find(kChoices[options_.join]);
    if (!choice)
        return;
    const glm::vec2 at = choice->GetComponent<RectTransform>()->ScreenRect().center();
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 0;
    e.tfinger.x = at.x / static_cast<float>(window_->drawableWidth());
    e.tfinger.y = 1.0f - at.y / static_cast<float>(window_->drawableHeight());
    SDL_PushEvent(&e);
}

bool App::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        for (const auto& handler : eventHandlers_)
            handler(e);
        keys_.Handle(e);
        if (e.type == SDL_QUIT)
            return false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)
            return false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            UpdateView();
        if (e.type == SDL_WINDOWEVENT)
            FollowAttention(e.window.event);
        sdlInput_.Handle(e, input_, window_->drawableWidth(), window_->drawableHeight(),
                         window_->windowWidth(), window_->windowHeight());
    }
    return true;
}

void App::FollowAttention(Uint8 windowEvent) {
    // A player who turned to another window, or hid the window or the page, is not playing: the
    // game waits for them.
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            if (options_.focusPause)
                Pause::Hold(Pause::Reason::Focus);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            Pause::Release(Pause::Reason::Focus);
            break;
        default:
            break;
    }
}

void App::UpdateView() {
    RenderView& v = renderer_.view;
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    input_.SetScreenSize(w, h);
    const int points = window_->windowWidth();
    ads_.SetScreen(w, points > 0 ? static_cast<float>(w) / static_cast<float>(points) : 1.0f);
    // The fallback view, for scenes without a camera; a main camera replaces it each frame.
    if (v.width != w || v.height != h) {
        const RenderView fresh = RenderView::LookAt(glm::vec3(0, 30, -40), glm::vec3(0, 0, 30), 60.0f, w, h);
        v.view = fresh.view;
        v.projection = fresh.projection;
        v.eye = fresh.eye;
        v.width = w;
        v.height = h;
    }
}

bool App::RunFrame() {
    if (quit_)
        return false;
    const double now = Now();
    pacer_.FrameStarted(now, PacedFrameRate());
    const float dt = options_.frameTime > 0.0f
                         ? options_.frameTime
                         : std::min(static_cast<float>(now - lastFrameStart_), kMaxFrameTime);
    lastFrameStart_ = now;

    if (!PollEvents())
        quit_ = true;
    FollowCover();
    if (online_)
        online_->Pump();
    UpdateView();
    if (options_.join >= 0 && (framesRun_ == 2 || framesRun_ == 3))
        TapChoice(framesRun_ == 2);
    if (keys_.TakePauseRequest()) {
        if (PauseMenu* pause = world_->FindObjectOfType<PauseMenu>())
            pause->Toggle();
    }
    const LocalAdNetwork::BannerView banner = ads_.CurrentBanner();
    const AdOverlayLayout adLayout(input_.screenWidth(), input_.screenHeight());
    input_.SetCovered(banner.visible ? adLayout.Banner(banner) : Rect{});
    // A full-screen advert holds the game, as a phone's system does when an advert takes the
    // screen: no step, so game time stands still and no input reaches it. The advert's own
    // countdown and close control run on the ad network's side.
    const bool covered = ads_.CurrentOverlay().kind != LocalAdNetwork::OverlayKind::None;
    // A screen without a 3D view (the menu, the result) is drawn again only when it changed.
    still_ = Camera::main() == nullptr;
    renderer_.renderScale = Settings::RenderScale() * SceneShare::Current();
    // The frame whose counters are printed also counts its fragments (it waits for the GPU).
    renderer_.countFragments = options_.printStats && now - lastStatsPrint_ >= 1.0;
    if (covered) {
        if (!still_)
            renderer_.Render(*world_);
    } else {
        keys_.Apply(*world_, input_, dt);
        renderer_.skipDraw = still_;
        world_->Step(dt);
        renderer_.skipDraw = false;
    }
    const bool last = options_.frames > 0 && framesRun_ + 1 >= options_.frames;
    bool draw = true;
    if (still_) {
        const std::size_t signature =
            ScreenSignature::Of(*world_, ads_, window_->drawableWidth(), window_->drawableHeight());
        draw = signature != drawnSignature_ || framesRun_ < 2 || capture || last;
        drawnSignature_ = signature;
        if (draw)
            renderer_.Render(*world_);
    }
    if (capture || (last && !options_.screenshot.empty()))
        lastFrame_ = renderer_.ReadPixels();
    if (draw)
        window_->Swap();
    ++framesRun_;

    if (options_.printStats && now - lastStatsPrint_ >= 1.0) {
        lastStatsPrint_ = now;
        std::printf("frame %d: %s\n", framesRun_, renderer_.stats().ToString().c_str());
    }
    if (last) {
        std::string error;
        if (!options_.screenshot.empty() && !lastFrame_.SavePNG(options_.screenshot, &error))
            failure_ = "could not write the screenshot: " + error;
        quit_ = true;
    }
    return !quit_;
}
