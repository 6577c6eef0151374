/*
 * Keeps one room's reservations in step with the orchestrator. Each watched view adds listed
 * tokens the room doesn't know to reserved_; server_.reserved takes a token out when it is asked
 * about, and a sweep every second gives back those left for kUnusedReservation. The callbacks hold
 * `this`, so this object must outlive their use.
 */
#include "AgonesRoom.h"

#include <cstdio>

#include "RoomServer.h"

AgonesRoom::AgonesRoom(boost::asio::io_context& io, unsigned short sdkPort, RoomServer& server)
    : sdk_(io, sdkPort), server_(server), sweep_(io) {
    sdk_.onError = [](const std::string& e) { std::fprintf(stderr, "room-server: agones: %s\n", e.c_str()); };
    // A reservation is used once: the person then holds the room's own record of the token.
    server_.reserved = [this](const std::string& token) { return reserved_.erase(token) > 0; };
    server_.room().onTokenLapsed = [this](const std::string& token) { sdk_.RemovePlayer(token); };
}

void AgonesRoom::Start() {
    sdk_.WatchGameServer([this](const AgonesSdk::GameServerView& gs) { Seen(gs); });
    sdk_.Ready();
    sdk_.StartHealth(kHealthPeriod);
    SweepUnused();
}

void AgonesRoom::Seen(const AgonesSdk::GameServerView& gs) {
    if (gs.state != state_) {
        std::printf("agones: %s\n", gs.state.c_str());
        std::fflush(stdout);
        state_ = gs.state;
    }
    const auto now = std::chrono::steady_clock::now();
    // A listed token turns up again in later views; emplace keeps its first time, so its minute
    // isn't restarted.
    for (const std::string& token : gs.players)
        if (!server_.room().KnowsToken(token))
            reserved_.emplace(token, now);
}

void AgonesRoom::SweepUnused() {
    const auto now = std::chrono::steady_clock::now();
    for (auto at = reserved_.begin(); at != reserved_.end();) {
        if (now - at->second >= kUnusedReservation) {
            sdk_.RemovePlayer(at->first);
            at = reserved_.erase(at);
        } else {
            ++at;
        }
    }
    sweep_.expires_after(std::chrono::seconds(1));
    // A cancelled wait arrives with an error and must not rearm the timer, or Finish couldn't stop
    // the sweep.
    sweep_.async_wait([this](boost::system::error_code ec) {
        if (!ec)
            SweepUnused();
    });
}

void AgonesRoom::Finish(std::function<void()> done) {
    sweep_.cancel();
    sdk_.Shutdown([this, done = std::move(done)] {
        sdk_.Stop();
        done();
    });
}
