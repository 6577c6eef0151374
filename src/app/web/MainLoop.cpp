#include "app/MainLoop.h"

#include <emscripten.h>

#include "app/App.h"
#include "app/FatalMessage.h"
#if TB_PAGE_PROBE
#include "app/web/PageProbe.h"
#endif

namespace {
bool first = true;

// Half a frame of a 60 Hz display: a wait shorter than that is the next animation frame anyway.
constexpr double kEarly = 0.008;

void Frame(void* arg) {
    auto* app = static_cast<App*>(arg);
    // The pacer's wait: an animation frame that comes too early for the target rate (a still
    // menu steps at 30 frames a second) is let pass.
    if (app->FrameDelay() > kEarly)
        return;
#if TB_PAGE_PROBE
    PageProbe::FrameRun();
#endif
    if (!app->RunFrame()) {
        if (!app->failure().empty())
            FatalMessage::Show(app->failure());
        emscripten_cancel_main_loop();
        delete app;
        return;
    }
    if (first) {
        first = false;
        // The page hides its loading bar once the game has drawn.
        EM_ASM({
            if (Module.onFirstFrame)
                Module.onFirstFrame();
        });
    }
}
}  // namespace

int MainLoop::Run(std::unique_ptr<App> app) {
    // The browser calls at the display's rate and stops calling while the tab is hidden. The call
    // never returns (main's stack is unwound, so
    // nothing after it in main runs); the page owns the app from here on.
#if TB_PAGE_PROBE
    PageProbe::Attach(app.get());
#endif
    emscripten_set_main_loop_arg(Frame, app.release(), 0, 1);
    return 0;
}
