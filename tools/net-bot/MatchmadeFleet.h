#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "NetBot.h"
#include "TicketClient.h"
#include "net/desktop/FrameLoop.h"

// Players who come through the matchmaker: they arrive one after another over a span, each opens
// a ticket, plays in the room it is given with the ticket's token, and opens a new ticket when
// its room goes away before the battle's end. Everyone leaves when the run's time is up.
class MatchmadeFleet {
public:
    struct Options {
        std::string host, port;
        int players = 1;
        double arriveSeconds = 0.0;
        double seconds = 60.0;
        int map = -1;
        std::string namePrefix = "mm";
    };

    MatchmadeFleet(boost::asio::io_context& io, const Options& options);

    std::function<void()> onDone;
    // A line per player, then the totals: placed, lost, tickets answered within 2 s, rooms.
    void Report(std::FILE* out) const;
    // Players that never had a seat, or lost one and found none again.
    int Lost() const;

private:
    struct Player {
        double arrivesAt = 0.0;
        bool asking = false;
        std::shared_ptr<TicketClient> ticket;
        double askedAt = 0.0;
        // Ticket to seat, ms: the first one, and the longest from a lost room to the next seat.
        std::optional<double> firstAnswerMs;
        // Ticket to the room's welcome, ms, the first time.
        std::optional<double> firstJoinMs;
        double lostAt = -1.0;
        double longestRematchMs = 0.0;
        int rematches = 0;
        std::unique_ptr<NetBot> bot;
        std::vector<std::string> rooms;
        std::string lastWhy;
        bool battleOver = false;
    };

    bool Tick();
    void Ask(std::size_t index);
    void Seated(std::size_t index, const TicketClient::Seat& seat);
    void Finish();
    double Now() const;

    boost::asio::io_context& io_;
    Options options_;
    std::vector<Player> players_;
    net::FrameLoop loop_;
    double startedAt_ = 0.0;
    bool done_ = false;
};
