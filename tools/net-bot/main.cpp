// Connects N headless players to a room for S seconds and prints each one's figures. Exits 0,
// 2 on bad arguments, 1 when a player never got into the room.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BotFleet.h"
#include "ParseNumber.h"

namespace {

constexpr const char* kUsage =
    "usage: net-bot --url ws://HOST:PORT [--players N] [--seconds S] [--name PREFIX] [--team -1|0|1] "
    "[--token TOKEN]\n"
    "prints 'client I joined seat S token T' as each player is welcomed, then a line of figures for each\n";

}  // namespace

int main(int argc, char** argv) {
    // Skips the program's name.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for before the other flags are parsed, so it prints the usage and succeeds wherever
    // it stands, even among bad arguments.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    BotFleet::Options options;
    bool haveUrl = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Every flag left takes a value, so this can be tested before the flag is recognised; an
        // unknown flag at the very end is therefore reported as lacking a value.
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "net-bot: %s needs a value\n%s", flag.c_str(), kUsage);
            return 2;
        }
        const std::string& value = args[++i];
        bool ok = true;
        if (flag == "--url") {
            auto url = net::ParseWsUrl(value);
            ok = url.has_value();
            if (url)
                options.url = *url;
            // With --url given twice the last one counts.
            haveUrl = ok;
        } else if (flag == "--players") {
            ok = ParseNumber(value, options.players) && options.players >= 1 && options.players <= 256;
        } else if (flag == "--seconds") {
            ok = ParseNumber(value, options.seconds) && options.seconds > 0.0;
        } else if (flag == "--name") {
            ok = !value.empty() && value.size() <= 12;
            options.namePrefix = value;
        } else if (flag == "--team") {
            // Read as an int and checked first, because a number from the command line may not fit
            // the int8_t. The narrowed value matters only when ok holds, as the program exits
            // otherwise.
            int team = 0;
            ok = ParseNumber(value, team) && team >= -1 && team <= 1;
            options.wantedTeam = static_cast<std::int8_t>(team);
        } else if (flag == "--token") {
            options.token = value;
        } else {
            std::fprintf(stderr, "net-bot: unknown flag %s\n%s", flag.c_str(), kUsage);
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "net-bot: bad value for %s: %s\n%s", flag.c_str(), value.c_str(), kUsage);
            return 2;
        }
    }
    if (!haveUrl) {
        std::fprintf(stderr, "net-bot: --url is needed\n%s", kUsage);
        return 2;
    }

    // The hint of 1 tells Asio that a single thread runs this context, so the callbacks below need
    // no locks.
    boost::asio::io_context io{1};
    BotFleet fleet(io, options);
    // The players' closing handshakes get a moment to finish once they have left.
    boost::asio::steady_timer grace(io);
    // Both callbacks are set before io.run(), which is what lets the timers' handlers run.
    fleet.onJoined = [](std::size_t index, const net::Welcome& welcome) {
        std::printf("client %zu joined seat %u token %s\n", index + 1, static_cast<unsigned>(welcome.seatId),
                    welcome.token.c_str());
        // A program reading this through a pipe gets the token at once and not when the buffer
        // fills.
        std::fflush(stdout);
    };
    fleet.onDone = [&] {
        grace.expires_after(std::chrono::seconds(2));
        // Stops the context whatever is still pending, so a peer that never completes its closing
        // handshake cannot hold the program for longer than these 2 s.
        grace.async_wait([&](const boost::system::error_code&) { io.stop(); });
    };
    io.run();
    fleet.Report(stdout);
    // Judged by the welcome alone: a player that joined and was later dropped still counts as
    // joined.
    const bool allJoined = std::all_of(fleet.bots().begin(), fleet.bots().end(),
                                       [](const auto& bot) { return bot->session().welcome().has_value(); });
    return allJoined ? 0 : 1;
}
