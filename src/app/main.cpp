// Tank Battle: the game in a window.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "ads/AdSettings.h"
#include "app/App.h"
#include "app/AppOptions.h"
#include "app/FatalMessage.h"
#include "app/LeakSuppressions.h"
#include "app/MainLoop.h"
#include "platform/core/Log.h"
#include "platform/core/StoreSync.h"

TB_WINDOWED_SANITIZER_OPTIONS

int main(int argc, char** argv) {
    // Set-up.
    AppOptions options;
    std::string error;
    if (!AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options, &error)) {
        FatalMessage::Show(error + "\n" + AppOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", AppOptions::Usage());
        return 0;
    }
    // The ad network's identifiers are build settings; a build with malformed ones must not run.
    if (const std::string problems = AdSettings::FromBuild().Problems(); !problems.empty()) {
        FatalMessage::Show(problems);
        return 1;
    }
    // The browser's release page keeps its console quiet.
    Log::SetEcho(TB_LOG_ECHO);
    StoreSync::Install();
    int status = 0;
    {
        auto app = std::make_unique<App>();
        if (app->Init(options, &error)) {
            // Loop: each frame updates, then draws.
            status = MainLoop::Run(std::move(app));
        } else {
            FatalMessage::Show(error);
            status = 1;
        }
    }

    // Tear-down: the app has closed its world and window; SDL goes last.
    SDL_Quit();
    return status;
}
