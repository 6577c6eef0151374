#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>

#include "net/client/ClientSession.h"
#include "net/desktop/WsClient.h"

// One headless player in a room: a WebSocket client and its session, driven by the autopilot's
// decisions. The autopilot of battle-sim plays through touches on a screen this player does not
// have; here the same decision functions read the session's view (its own vehicle from the
// newest snapshot, the enemies as interpolated) and the controls they call for are sent as the
// absolute values a finger on those touch controls would produce.
class NetBot {
public:
    NetBot(boost::asio::io_context& io, const net::WsUrl& url, net::Hello hello, int kind);

    // Chooses the kind once welcomed, then sends this moment's controls; call at the input rate.
    void Drive();
    void Leave() { session_.Leave(); }

    const net::ClientSession& session() const { return session_; }
    const net::WsClient& channel() const { return channel_; }
    // From the events: enemies this player's seat killed, and its own deaths.
    int Kills() const;
    int Deaths() const;
    // Seconds from the first drive after the welcome to the last one while playing.
    double PlayedSeconds() const;

private:
    net::InputFrame Decide() const;

    net::WsClient channel_;
    net::ClientSession session_;
    int kind_;
    bool chosen_ = false;
    double joinedAt_ = 0.0;
    double lastPlayingAt_ = 0.0;
};
