#include "app/MainLoop.h"

#include <SDL.h>

#include "app/App.h"
#include "app/FatalMessage.h"

int MainLoop::Run(std::unique_ptr<App> app) {
    // Each frame updates, then draws; the wait between frames holds the target rate.
    while (app->RunFrame()) {
        const double wait = app->FrameDelay();
        if (wait > 0.0)
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    if (!app->failure().empty()) {
        FatalMessage::Show(app->failure());
        return 1;
    }
    return 0;
}
