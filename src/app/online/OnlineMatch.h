#pragma once

#include <memory>
#include <string>

#include "app/online/OnlineTransport.h"
#include "battle/MatchFinder.h"
#include "net/client/ClientSession.h"

// The multiplayer button's search when a server is configured: connects to the room, says hello
// and waits for the welcome, within kConnectSeconds. The session it found carries the battle
// until Finish. The network runs on the main thread, in Pump.
class OnlineMatch final : public MatchFinder {
public:
    static constexpr double kConnectSeconds = 5.0;

    explicit OnlineMatch(std::unique_ptr<OnlineTransport> transport);
    ~OnlineMatch() override;

    void Start() override;
    Status Poll() override;
    const std::string& Failure() const override { return failure_; }
    void Cancel() override;

    // Runs whatever the network has ready; never waits.
    void Pump();
    // The app's call between frames: a running battle pumps in its own frame instead, so the
    // network's share of the frame is the battle's.
    void PumpBetweenFrames() {
        if (!pumpedByBattle)
            Pump();
    }
    bool pumpedByBattle = false;
    // The session of the battle found; null when there is none.
    net::ClientSession* session() const { return status_ == Status::Found ? session_.get() : nullptr; }
    // Connects again with the seat's token after the connection dropped; false when there is no
    // seat to go back to.
    bool Rejoin();
    // The found battle is over for this player: left, lost or ended.
    void Finish();

    // The line the player reads for a search that ended with `reason` (the session's).
    static std::string FailureLine(const std::string& reason);

private:
    void Connect(const std::string& token);
    void Drop(const std::string& why);

    std::unique_ptr<OnlineTransport> transport_;
    // The session refers to the channel: it goes first.
    std::unique_ptr<net::MessageChannel> channel_;
    std::unique_ptr<net::ClientSession> session_;
    Status status_ = Status::Failed;
    double startedAt_ = 0.0;
    std::string failure_;
};
