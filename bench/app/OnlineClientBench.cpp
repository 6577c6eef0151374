// What the online client costs and how quickly the room answers it: the game in a window joins a
// room-server of 40 vehicles on loopback, waits on the choice panel as a player would, and after
// a warm-up reads, over twenty seconds of battle, the mean time of its online frame (network,
// events, the other vehicles drawn) and the input-to-acknowledgement latency of its session.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "ChildProcess.h"
#include "Display.h"
#include "app/App.h"
#include "app/online/OnlineBattle.h"
#include "net/client/ClientSession.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace std::chrono_literals;

constexpr double kWarmUpSeconds = 3.0;
constexpr double kMeasureSeconds = 20.0;

void Finger(App& app, Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.x = at.x / static_cast<float>(app.window().drawableWidth());
    e.tfinger.y = 1.0f - at.y / static_cast<float>(app.window().drawableHeight());
    SDL_PushEvent(&e);
}

// Frames for `seconds` of real time, or until `done`.
template <class Done>
bool Run(App& app, double seconds, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        app.RunFrame();
        if (done())
            return true;
    }
    return done();
}

}  // namespace

int main(int, char** argv) {
    RunOnADisplay(argv);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_VIDEODRIVER", "x11", 0);
    Log::SetEcho(false);

    ChildProcess room(ROOM_SERVER_PATH, {"--address", "127.0.0.1", "--port", "0", "--players", "40", "--seed",
                                         "3", "--time-limit", "120"});
    const auto line = room.WaitForLine("listening on ", 30s);
    if (!line) {
        std::fprintf(stderr, "bench_app_online: the room did not start: %s\n", room.err().c_str());
        return 1;
    }
    int status = 1;
    {
        App app;
        AppOptions options;
        options.server = "ws://127.0.0.1:" + line->substr(13);
        options.focusPause = false;
        std::string error;
        if (!app.Init(options, &error)) {
            std::fprintf(stderr, "bench_app_online: %s\n", error.c_str());
            return 1;
        }
        app.RunFrame();
        const glm::vec2 button =
            app.world().Find("Multiplayer")->GetComponent<RectTransform>()->ScreenRect().center();
        Finger(app, SDL_FINGERDOWN, button);
        app.RunFrame();
        Finger(app, SDL_FINGERUP, button);
        OnlineBattle* battle = nullptr;
        if (!Run(app, 10.0,
                 [&] { return (battle = app.world().FindObjectOfType<OnlineBattle>()) != nullptr; })) {
            std::fprintf(stderr, "bench_app_online: no battle\n");
            return 1;
        }
        Run(app, kWarmUpSeconds, [] { return false; });
        const double before = battle->MeanFrameMs() * static_cast<double>(battle->Frames());
        const long framesBefore = battle->Frames();
        Run(app, kMeasureSeconds, [&] { return !battle->Session(); });
        room.Poll();
        if (battle->Session()) {
            const double spent = battle->MeanFrameMs() * static_cast<double>(battle->Frames()) - before;
            const long frames = battle->Frames() - framesBefore;
            std::printf("net.client_frame_extra_ms: %.3f\n", spent / static_cast<double>(frames));
            std::printf("net.client_frames_measured: %ld\n", frames);
            std::printf("net.input_to_ack_ms_p50: %.1f\n", battle->Session()->ackLatencyMs().Percentile(0.5));
            status = 0;
        }
    }
    room.Signal(SIGTERM);
    room.Wait(15s);
    SDL_Quit();
    return status;
}
