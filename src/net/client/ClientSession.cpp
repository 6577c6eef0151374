/*
 * Drives one connection through Connecting, Joining, Playing and Ended by reacting to the
 * channel's callbacks. Opening sends the hello, a welcome starts play, and after that snapshots
 * and events update the view, the logs and the copies of seats, scores and terrain. Messages that
 * do not suit the current state are ignored by the Take overloads. Each way out goes through End,
 * which keeps only the first reason.
 */
#include "net/client/ClientSession.h"

#include <algorithm>

#include "net/Codec.h"

namespace net {

namespace {
// Unacknowledged inputs kept for the latency figure; older ones are forgotten.
constexpr std::size_t kMaxUnacked = 256;
}  // namespace

ClientSession::ClientSession(MessageChannel& channel, Hello hello)
    : channel_(channel), hello_(std::move(hello)) {
    // The handlers capture `this`, so the session must stay at the same address for as long as the
    // channel may call them.
    channel_.SetHandlers({[this] { Opened(); }, [this](std::span<const std::uint8_t> m) { Received(m); },
                          [this](const std::string& reason) { Closed(reason); }});
}

double ClientSession::Now() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void ClientSession::Opened() {
    // Set before sending, because a welcome is taken only while Joining, even one that arrives
    // during the Send.
    state_ = State::Joining;
    channel_.Send(Encode(ClientMessage{hello_}));
}

void ClientSession::SendInput(const InputFrame& frame) {
    if (state_ != State::Playing)
        return;
    // Newest first: after frames A, B and C the third input carries C, B, A. Repeating earlier
    // frames lets the server recover one whose own message was lost.
    recentFrames_.push_front(frame);
    if (recentFrames_.size() > kMaxInputFrames)
        recentFrames_.pop_back();
    Input input;
    // Incremented before use, so the first input is number 1 and sequence_ is the last number
    // sent.
    input.sequence = ++sequence_;
    input.frames.assign(recentFrames_.begin(), recentFrames_.end());
    channel_.Send(Encode(ClientMessage{input}));
    unacked_.emplace_back(sequence_, Now());
    // Without this limit the queue would grow for as long as no acknowledgement came. A dropped
    // entry simply gives no latency figure.
    if (unacked_.size() > kMaxUnacked)
        unacked_.pop_front();
}

void ClientSession::Choose(int kind) {
    if (state_ == State::Playing)
        channel_.Send(Encode(ClientMessage{ChooseKind{static_cast<std::uint8_t>(kind)}}));
}

void ClientSession::Leave() {
    if (state_ == State::Ended)
        return;
    if (state_ == State::Playing)
        channel_.Send(Encode(ClientMessage{net::Leave{}}));
    channel_.Close("left");
    End("left");
}

void ClientSession::Received(std::span<const std::uint8_t> bytes) {
    // The decoder is passed in because it lives as long as the session: a delta snapshot is read
    // against a baseline from earlier ones.
    Decoded<ServerMessage> decoded = DecodeServer(bytes, &decoder_);
    if (!decoded) {
        channel_.Close("bad message");
        End(std::string("bad message from the server: ") + Name(decoded.error().kind) + ": " +
            decoded.error().text);
        return;
    }
    std::visit(
        [this](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Welcome>) {
                Take(m);
            } else if constexpr (std::is_same_v<T, Refused>) {
                End("refused: " + m.reason);
            } else if constexpr (std::is_same_v<T, Snapshot>) {
                Take(m);
            } else if constexpr (std::is_same_v<T, Events>) {
                Take(m);
            } else if constexpr (std::is_same_v<T, Bye>) {
                End("bye: " + m.reason);
            }
        },
        decoded.value());
}

void ClientSession::Closed(const std::string& reason) {
    End(reason);
}

void ClientSession::End(const std::string& reason) {
    // A channel that closes after a bye reports its own reason too; this test keeps the bye's.
    if (state_ == State::Ended)
        return;
    state_ = State::Ended;
    endReason_ = reason;
}

void ClientSession::Take(const Welcome& welcome) {
    // A second welcome during play is ignored, so it cannot reset the seats or the cratered
    // terrain.
    if (state_ != State::Joining)
        return;
    state_ = State::Playing;
    welcome_ = welcome;
    heightmap_ = welcome.heightmap;
    for (const SeatInfo& seat : welcome.seats)
        seats_[seat.seatId] = seat;
    // Any later hello from Opened will carry this token.
    hello_.token = welcome.token;
}

void ClientSession::Take(const Snapshot& snapshot) {
    if (state_ != State::Playing)
        return;
    const double now = Now();
    // The first snapshot has no predecessor, so a gap is measured from the second one on.
    if (snapshotCount_ > 0)
        gapsMs_.Add((now - lastSnapshotAt_) * 1000.0);
    lastSnapshotAt_ = now;
    ++snapshotCount_;
    // An acknowledgement covers every sequence up to it: with 5, 6 and 7 waiting, an ack of 6
    // yields two figures and leaves 7. The queue is in sending order, so looking at the front is
    // enough.
    while (!unacked_.empty() && unacked_.front().first <= snapshot.ackSequence) {
        ackMs_.Add((now - unacked_.front().second) * 1000.0);
        unacked_.pop_front();
    }
    view_.Push(snapshot, now);
    latest_ = snapshot;
}

void ClientSession::Take(const Events& events) {
    if (state_ != State::Playing)
        return;
    for (const Event& event : events.list) {
        events_.push_back({events.tick, event});
        if (const auto* change = std::get_if<SeatChange>(&event)) {
            // Creates the entry if the seat was unknown; for a known one the team and kind stay as
            // they were.
            SeatInfo& seat = seats_[change->seat];
            seat.seatId = change->seat;
            seat.name = change->name;
            seat.human = change->human;
        } else if (const auto* spawn = std::get_if<Spawn>(&event)) {
            seats_[spawn->seat].kind = spawn->kind;
        } else if (const auto* scores = std::get_if<Scores>(&event)) {
            teamKills_ = scores->teamKills;
            // Only the listed seats are overwritten; the others keep their last score.
            for (const SeatScore& s : scores->seats)
                seatScores_[s.seat] = s;
        } else if (const auto* patch = std::get_if<CraterPatch>(&event)) {
            Apply(*patch);
        } else if (const auto* end = std::get_if<BattleEnd>(&event)) {
            result_ = *end;
        }
    }
}

void ClientSession::Apply(const CraterPatch& patch) {
    const int n = heightmap_.resolution;
    for (int r = 0; r < patch.height; ++r) {
        for (int c = 0; c < patch.width; ++c) {
            const int row = patch.row + r, column = patch.column + c;
            // Cells beyond the edge are skipped. With n = 5, column 5 of row 2 would otherwise
            // give index 15, the first sample of row 3.
            if (row < n && column < n)
                heightmap_.samples[static_cast<std::size_t>(row * n + column)] =
                    patch.samples[static_cast<std::size_t>(r * patch.width + c)];
        }
    }
}

}  // namespace net
