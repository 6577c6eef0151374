#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "Room.h"
#include "net/SnapshotEncoder.h"
#include "net/desktop/FrameLoop.h"
#include "net/desktop/WsServer.h"

// One room served on a WebSocket port: the battle stepped in frames of 1/120 s against absolute
// deadlines, 20 snapshots a second to every player (each coded against the one that player had
// before), the events of every frame that has some, and the players' messages checked before
// the room sees them. Everything runs on the io_context's one thread.
//
// Players draw vehicles between snapshots along straight lines. Where a vehicle's path since the
// last snapshot bends too far from one (a blast throws it, it lands), the frame before the bend
// goes out as a snapshot too, so no vehicle is drawn more than kMaxLineError from where it was.
class RoomServer {
public:
    struct Options {
        RoomOptions room;
        std::string address = "0.0.0.0";
        std::uint16_t port = 0;
    };

    static constexpr float kMaxLineError = 0.2f;

    RoomServer(boost::asio::io_context& io, const Options& options);
    ~RoomServer();

    // Binds the port and starts the frames; returns the port.
    std::uint16_t Start();
    // Tells every player why, closes their connections and ends the frames.
    void Stop(const std::string& reason);
    // The battle is over (or stopped); Finished once the players' connections have closed too,
    // or a few seconds later, when onFinished is called.
    bool Over() const { return over_; }
    bool Finished() const { return drained_; }
    std::function<void()> onFinished;

    Room& room() { return room_; }
    const net::FrameLoop& frames() const { return frames_; }
    long unexpectedDisconnects() const { return unexpectedDisconnects_; }
    // Snapshots sent between the regular ones, to each player, for bends in a vehicle's path.
    long extraSnapshots() const { return extraSnapshots_; }
    // Called after every frame with the room's tick (tests record the true state here), and
    // with every events message as it goes out.
    std::function<void(std::uint32_t tick)> afterFrame;
    std::function<void(const net::Events&)> onEvents;
    // Where lines about connections go; stderr if unset.
    std::function<void(const std::string&)> log;

private:
    struct Client;

    bool Frame();
    void Broadcast(const net::ServerMessage& message);
    void SendSnapshots();
    // Whether every frame since the last snapshot lies near the line from it to `now`.
    bool OnLines(const net::Snapshot& now) const;
    void SendExtraSnapshot(const net::Snapshot& state);
    void Opened(net::ServerTransport::ConnectionId id);
    void Received(net::ServerTransport::ConnectionId id, std::span<const std::uint8_t> bytes);
    void Closed(net::ServerTransport::ConnectionId id, const std::string& reason);
    void Handle(Client& client, const net::Hello& hello);
    void Handle(Client& client, const net::ChooseKind& choose);
    void Handle(Client& client, const net::Input& input);
    void Handle(Client& client, const net::Leave& leave);
    // Closes one client's connection for a fault of its own.
    void Reject(Client& client, const std::string& reason);
    void Finish(const std::string& reason);
    void Log(const std::string& line) const;

    Options options_;
    Room room_;
    net::WsServer transport_;
    net::FrameLoop frames_;
    boost::asio::steady_timer drainTimer_;
    std::map<net::ServerTransport::ConnectionId, std::unique_ptr<Client>> clients_;
    // The state of every frame since the last snapshot sent, that one first.
    std::vector<net::Snapshot> sinceSnapshot_;
    long extraSnapshots_ = 0;
    bool over_ = false;
    bool drained_ = false;
    long unexpectedDisconnects_ = 0;
};
