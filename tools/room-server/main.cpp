// Serves one battle on a WebSocket port until it is over, then exits 0; SIGTERM or SIGINT ends
// it early, the players told why. Exits 2 on bad arguments, 1 when the port cannot be bound.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <boost/asio/signal_set.hpp>

#include "RoomServer.h"
#include "RoomServerOptions.h"

namespace {

constexpr const char* kUsage =
    "usage: room-server [--port PORT] [--address ADDRESS] [--map 0|1|2] [--players N] [--robot-kinds 0,1,2] "
    "[--robot-difficulty easy|normal|hard] [--seed S] [--time-limit SECONDS]\n"
    "--port 0 (the default) picks a free port; either way the port is printed as 'listening on PORT'\n";

// The switch has no default, so a compiler can warn when a new reason is not handled; the return
// after it covers values outside the enum.
const char* Reason(net::EndReason reason) {
    switch (reason) {
        case net::EndReason::KillTarget:
            return "kill target";
        case net::EndReason::TimeLimit:
            return "time limit";
        case net::EndReason::Stopped:
            return "stopped";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string error;
    auto options = ParseRoomServerOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "room-server: %s\n", error.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }

    // The hint of 1 says that a single thread runs the context, which is the `io.run()` below.
    boost::asio::io_context io{1};
    RoomServer server(io, *options);
    boost::asio::signal_set signals(io, SIGTERM, SIGINT);
    bool stopped = false;
    // Cancelling the set also completes this wait, with an error, so a battle that ends by itself
    // is not marked as stopped. The handler does not stop `io` itself; only `onFinished` does.
    signals.async_wait([&](const boost::system::error_code& ec, int) {
        if (ec)
            return;
        stopped = true;
        server.Stop("server stopping");
    });
    // Installed before `Start`, so it is in place before any work runs. `io.stop()` makes `run`
    // return even if other handlers are still waiting.
    server.onFinished = [&] {
        signals.cancel();
        io.stop();
    };
    // Kept apart from `options->port`, which may be 0: the line printed must name the port
    // actually bound.
    std::uint16_t port = 0;
    try {
        port = server.Start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "room-server: cannot listen on %s:%u: %s\n", options->address.c_str(),
                     static_cast<unsigned>(options->port), e.what());
        return 1;
    }
    std::printf("listening on %u\n", static_cast<unsigned>(port));
    // Output to a pipe is buffered in full, so without the flush a parent process waiting for the
    // port would see nothing while `run` blocks.
    std::fflush(stdout);
    io.run();

    // Read after `run` has returned, when no handler can change the room any more.
    const net::BattleEnd result = server.room().Result();
    // A stopped battle prints only its tick, without a reason or a winner.
    if (stopped)
        std::printf("stopped at tick %u\n", server.room().Tick());
    else
        std::printf("battle over at tick %u: %s, winner team %d\n", server.room().Tick(),
                    Reason(result.reason), result.winnerTeam);
    const auto& frames = server.frames();
    std::printf("frames: %ld, late: %ld, skipped: %ld, mean %.0f us, p99 %.0f us\n", frames.Frames(),
                frames.LateFrames(), frames.SkippedFrames(), frames.StepMicros().Mean(),
                frames.StepMicros().Percentile(0.99));
    return 0;
}
