#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/MessageChannel.h"
#include "net/Messages.h"
#include "net/SnapshotDecoder.h"
#include "net/client/InterpolationBuffer.h"
#include "net/client/Samples.h"

namespace net {

// One player's session with a room over a message channel: says hello once the channel is
// open, takes the welcome, decodes snapshots against their baseline into the interpolation
// buffer, keeps the events, the seats, the scores and the terrain as the server tells them,
// numbers the inputs it sends and measures how long the server takes to acknowledge them.
class ClientSession {
public:
    using Clock = std::chrono::steady_clock;
    enum class State { Connecting, Joining, Playing, Ended };

    // The channel is not yet connected; the session takes its handlers.
    ClientSession(MessageChannel& channel, Hello hello);

    // The controls of this frame; sent with the two before it, numbered by the session.
    void SendInput(const InputFrame& frame);
    void Choose(int kind);
    // Says goodbye and closes the channel.
    void Leave();

    State state() const { return state_; }
    // Why the session ended: the server's bye, a refusal, a fault in what it sent, the channel.
    const std::string& endReason() const { return endReason_; }
    const std::optional<Welcome>& welcome() const { return welcome_; }
    const std::optional<BattleEnd>& result() const { return result_; }
    const InterpolationBuffer& view() const { return view_; }
    // The newest snapshot as decoded.
    const std::optional<Snapshot>& latest() const { return latest_; }
    // Seconds of the steady clock, the clock the view's ticks are placed on.
    static double Now();

    // Every event in the order it came, with the tick of its message.
    struct LoggedEvent {
        std::uint32_t tick;
        Event event;
    };
    const std::vector<LoggedEvent>& events() const { return events_; }
    // The seats as the welcome listed them, changed by the seat changes since.
    const std::map<std::uint16_t, SeatInfo>& seats() const { return seats_; }
    const std::array<std::uint16_t, 2>& teamKills() const { return teamKills_; }
    const std::map<std::uint16_t, SeatScore>& seatScores() const { return seatScores_; }
    // The terrain's heights, crater patches applied.
    const Heightmap& heightmap() const { return heightmap_; }

    // Figures: snapshots decoded, the wall time between consecutive ones (ms), the time from
    // an input's send to the first snapshot acknowledging it (ms).
    long snapshotCount() const { return snapshotCount_; }
    const Samples& snapshotGapsMs() const { return gapsMs_; }
    const Samples& ackLatencyMs() const { return ackMs_; }
    std::uint32_t lastSequence() const { return sequence_; }

private:
    void Opened();
    void Received(std::span<const std::uint8_t> bytes);
    void Closed(const std::string& reason);
    void End(const std::string& reason);
    void Take(const Welcome& welcome);
    void Take(const Snapshot& snapshot);
    void Take(const Events& events);
    void Apply(const CraterPatch& patch);

    MessageChannel& channel_;
    Hello hello_;
    State state_ = State::Connecting;
    std::string endReason_;
    std::optional<Welcome> welcome_;
    std::optional<BattleEnd> result_;
    SnapshotDecoder decoder_;
    InterpolationBuffer view_;
    std::optional<Snapshot> latest_;
    std::vector<LoggedEvent> events_;
    std::map<std::uint16_t, SeatInfo> seats_;
    std::array<std::uint16_t, 2> teamKills_{0, 0};
    std::map<std::uint16_t, SeatScore> seatScores_;
    Heightmap heightmap_;

    std::uint32_t sequence_ = 0;
    std::deque<InputFrame> recentFrames_;
    // Inputs not yet acknowledged: their sequence and when they left.
    std::deque<std::pair<std::uint32_t, double>> unacked_;
    long snapshotCount_ = 0;
    double lastSnapshotAt_ = 0.0;
    Samples gapsMs_, ackMs_;
};

}  // namespace net
