/*
 * Connects online play to the browser's WebSocket. Create accepts or refuses the server address
 * and builds a WebOnlinePlay, which owns the match and registers it with the world. The match then
 * makes and opens its channels through BrowserTransport.
 */
#include "app/OnlinePlay.h"

#include "app/online/OnlineBattle.h"
#include "app/online/OnlineMatch.h"
#include "net/web/WebSocketChannel.h"

namespace {

// The browser's WebSocket: its events arrive between frames by themselves.
class BrowserTransport final : public OnlineTransport {
public:
    explicit BrowserTransport(std::string url) : url_(std::move(url)) {}
    std::unique_ptr<net::MessageChannel> NewChannel() override {
        return std::make_unique<net::WebSocketChannel>();
    }
    void Connect(net::MessageChannel& channel) override {
        // The cast relies on the channel having come from NewChannel above.
        static_cast<net::WebSocketChannel&>(channel).Connect(url_);
    }
    void Pump() override {}

private:
    std::string url_;
};

class WebOnlinePlay final : public OnlinePlay {
public:
    WebOnlinePlay(World& world, std::string url, const BattleScene::Options& battle)
        : match_(std::make_unique<BrowserTransport>(std::move(url))) {
        OnlineBattle::Register(world, match_, battle);
    }
    // Clears the menu's pointer before match_ is destroyed, so that it can't outlive the match.
    ~WebOnlinePlay() override { MatchFinder::current = nullptr; }

    void Pump() override {}

private:
    OnlineMatch match_;
};

}  // namespace

std::unique_ptr<OnlinePlay> OnlinePlay::Create(World& world, const std::string& server,
                                               const BattleScene::Options& battle, std::string* error) {
    if (server.rfind("ws://", 0) != 0 && server.rfind("wss://", 0) != 0) {
        if (error)
            *error = "bad server address " + server + " (ws://HOST:PORT or wss://HOST:PORT)";
        return nullptr;
    }
    return std::make_unique<WebOnlinePlay>(world, server, battle);
}
