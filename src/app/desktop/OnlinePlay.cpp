/*
 * Connects the desktop game to an online room over a WebSocket. Create parses the server address
 * and builds an object that owns the match and registers the online battle scene with the world.
 * Network work advances only when the transport is pumped, on the caller's thread.
 */
#include "app/OnlinePlay.h"

#include <boost/asio/io_context.hpp>

#include "app/online/OnlineBattle.h"
#include "app/online/OnlineMatch.h"
#include "content/GameScenes.h"
#include "net/desktop/WsClient.h"
#include "platform/core/World.h"

namespace {

// The desktop's WebSocket, on an io_context run between frames.
class WsTransport final : public OnlineTransport {
public:
    explicit WsTransport(net::WsUrl url) : url_(std::move(url)) {}
    std::unique_ptr<net::MessageChannel> NewChannel() override {
        return std::make_unique<net::WsClient>(io_);
    }
    void Connect(net::MessageChannel& channel) override {
        // The downcast is unchecked: the channel must be one that NewChannel made.
        static_cast<net::WsClient&>(channel).Connect(url_);
    }
    void Pump() override {
        // An io_context that ran out of work stays stopped, and poll would then run nothing until
        // restart.
        if (io_.stopped())
            io_.restart();
        io_.poll();
    }

private:
    boost::asio::io_context io_;
    net::WsUrl url_;
};

class DesktopOnlinePlay final : public OnlinePlay {
public:
    DesktopOnlinePlay(World& world, net::WsUrl url, const BattleScene::Options& battle)
        : match_(std::make_unique<WsTransport>(std::move(url))) {
        OnlineBattle::Register(world, match_, battle);
    }
    // Register pointed this global at match_, so it is cleared before the member goes.
    ~DesktopOnlinePlay() override { MatchFinder::current = nullptr; }

    void Pump() override { match_.PumpBetweenFrames(); }

private:
    OnlineMatch match_;
};

}  // namespace

std::unique_ptr<OnlinePlay> OnlinePlay::Create(World& world, const std::string& server,
                                               const BattleScene::Options& battle, std::string* error) {
    const std::optional<net::WsUrl> url = net::ParseWsUrl(server);
    if (!url) {
        if (error)
            *error = "bad server address " + server + " (ws://HOST:PORT)";
        return nullptr;
    }
    return std::make_unique<DesktopOnlinePlay>(world, *url, battle);
}
