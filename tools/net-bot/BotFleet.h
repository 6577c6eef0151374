#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "NetBot.h"
#include "net/desktop/FrameLoop.h"

// N headless players on one io_context: they connect at once, each sends its controls 30 times
// a second, and after the given seconds (or once every session has ended) they leave.
class BotFleet {
public:
    struct Options {
        net::WsUrl url;
        int players = 1;
        double seconds = 60.0;
        // Names are PREFIX_1, PREFIX_2, ...; kinds go round cannon, tank, soldier.
        std::string namePrefix = "net";
        std::int8_t wantedTeam = -1;
        // The first player's token from an earlier welcome: it asks for its seat back.
        std::string token;
    };
    static constexpr int kInputsPerSecond = 30;

    BotFleet(boost::asio::io_context& io, const Options& options);

    bool Done() const { return done_; }
    std::function<void()> onDone;
    // Once per player, when it was welcomed.
    std::function<void(std::size_t index, const net::Welcome&)> onJoined;
    const std::vector<std::unique_ptr<NetBot>>& bots() const { return bots_; }
    // One line per player with its figures.
    void Report(std::FILE* out) const;

private:
    bool Tick();
    void Finish();

    Options options_;
    std::vector<std::unique_ptr<NetBot>> bots_;
    net::FrameLoop inputs_;
    boost::asio::steady_timer stopTimer_;
    std::vector<bool> announced_;
    bool done_ = false;
};
