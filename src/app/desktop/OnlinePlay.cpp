#include "app/OnlinePlay.h"

#include "app/online/OnlineBattle.h"
#include "app/online/OnlineMatch.h"
#include "content/GameScenes.h"
#include "platform/core/World.h"

namespace {

class DesktopOnlinePlay final : public OnlinePlay {
public:
    DesktopOnlinePlay(World& world, net::WsUrl url, const BattleScene::Options& battle)
        : match_(std::move(url)) {
        MatchFinder::current = &match_;
        world.RegisterScene(GameScenes::Battle, [this, battle](World& w) {
            BattleScene::Build(w, battle);
            if (match_.session())
                OnlineBattle::Dress(w, match_);
        });
    }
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
