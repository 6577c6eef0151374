#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

// The room's side of the orchestrator's SDK sidecar, over its REST gateway on localhost:
// ready, health reports, the game server's state as it changes, the seat list and shutdown.
// Everything runs on the caller's io_context; calls are sent one at a time in the order made,
// so a player is never added before the room said it was ready. Failures are reported through
// `onError` and never stop the room.
class AgonesSdk {
public:
    // What the room needs of its game server as the sidecar reports it.
    struct GameServerView {
        std::string state;                 // "Scheduled", "Ready", "Allocated", "Shutdown", ...
        std::vector<std::string> players;  // the values of the `players` list: reserved seats
    };

    AgonesSdk(boost::asio::io_context& io, unsigned short port);
    ~AgonesSdk();

    // The sidecar's port from AGONES_SDK_HTTP_PORT; empty when the room runs on its own.
    static std::optional<unsigned short> PortFromEnvironment();

    void Ready();
    // A health report now and every `period` until Stop.
    void StartHealth(std::chrono::milliseconds period);
    // Calls `onChange` with the game server as the sidecar reports it, each time it changes, for
    // as long as the stream lasts.
    void WatchGameServer(std::function<void(const GameServerView&)> onChange);
    // The `players` list the allocator reads to fill a running room.
    void AddPlayer(const std::string& id);
    void RemovePlayer(const std::string& id);
    // Asks to be shut down; `done` runs once the sidecar answered (or failed to).
    void Shutdown(std::function<void()> done);
    // Stops the health reports and the watch; queued calls still go out.
    void Stop();

    std::function<void(const std::string&)> onError;

private:
    struct Call;
    class Exchange;
    class Watch;

    void Enqueue(std::string method, std::string target, std::string body, std::function<void()> done = {});
    void SendNext();
    void Health();

    boost::asio::io_context& io_;
    unsigned short port_;
    std::deque<Call> calls_;
    bool sending_ = false;
    boost::asio::steady_timer healthTimer_;
    std::chrono::milliseconds healthPeriod_{0};
    std::shared_ptr<Watch> watch_;
    std::shared_ptr<bool> alive_;
};
