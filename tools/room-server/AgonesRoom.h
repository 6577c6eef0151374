#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "AgonesSdk.h"

class RoomServer;

// The room as a game server of the orchestrator: ready once it listens, health every 2 s, the
// seats the allocator reserved (tokens in the `players` list) as the only way in for new people,
// a seat given back to the list when its person's time to return has run out (or a reservation
// nobody used in a minute), and shutdown once the result is sent.
class AgonesRoom {
public:
    static constexpr std::chrono::seconds kHealthPeriod{2};
    static constexpr std::chrono::seconds kUnusedReservation{60};

    AgonesRoom(boost::asio::io_context& io, unsigned short sdkPort, RoomServer& server);

    // After the server listens.
    void Start();
    // After the battle: asks to be shut down and calls `done` when the sidecar answered.
    void Finish(std::function<void()> done);

private:
    void Seen(const AgonesSdk::GameServerView& gs);
    void SweepUnused();

    AgonesSdk sdk_;
    RoomServer& server_;
    std::string state_;
    // Reserved tokens and when the list first showed each; those a person took are dropped here.
    std::map<std::string, std::chrono::steady_clock::time_point> reserved_;
    boost::asio::steady_timer sweep_;
};
