// The session over a channel that records what it sends and replays what a server would say.
#include <gtest/gtest.h>

#include "net/Codec.h"
#include "net/SnapshotEncoder.h"
#include "net/client/ClientSession.h"

namespace {

// Connects the session to the test without a network. Send decodes what the session emits and
// keeps it in sent, and Deliver pushes bytes into the handlers the session installed. IsOpen turns
// false once Close has been called, and closedWith keeps the reason.
struct FakeChannel : net::MessageChannel {
    Handlers handlers;
    std::vector<net::ClientMessage> sent;
    std::optional<std::string> closedWith;

    void SetHandlers(Handlers h) override { handlers = std::move(h); }
    void Send(std::vector<std::uint8_t> message) override {
        auto decoded = net::DecodeClient(message);
        ASSERT_TRUE(decoded) << decoded.error().text;
        sent.push_back(decoded.value());
    }
    void Close(const std::string& reason) override { closedWith = reason; }
    bool IsOpen() const override { return !closedWith; }
    std::uint64_t WireBytesReceived() const override { return 0; }
    std::uint64_t WireBytesSent() const override { return 0; }

    void Deliver(const std::vector<std::uint8_t>& bytes) { handlers.onMessage(bytes); }
};

net::Welcome AWelcome() {
    net::Welcome w;
    w.seatId = 3;
    w.team = 1;
    w.token = "abc";
    w.serverTick = 600;
    w.settings.players = 4;
    w.settings.robotKinds = {0, 1, 2};
    w.heightmap.resolution = 4;
    w.heightmap.size = {200, 40, 200};
    // These are 4 * 4 samples for the resolution above, all 100, so that a patched height stands
    // out.
    w.heightmap.samples.assign(16, 100);
    for (std::uint16_t s = 0; s < 4; ++s)
        w.seats.push_back({s, static_cast<std::uint8_t>(s % 2), "bot_" + std::to_string(s), 1, false});
    return w;
}

// Vehicles stand one unit apart along x, so seat 2 is at x + 2; a different x in the next call
// moves them all alike.
net::Snapshot ASnapshot(std::uint32_t tick, std::uint32_t ack, float x) {
    net::Snapshot s;
    s.tick = tick;
    s.ackSequence = ack;
    for (std::uint16_t seat = 0; seat < 4; ++seat) {
        net::VehicleState v;
        v.seatId = seat;
        v.kind = 1;
        v.position = {x + seat, 3.0f, 50.0f};
        v.health = 100;
        v.flags = net::kVehicleAlive;
        s.vehicles.push_back(v);
    }
    return s;
}

// The session is built from channel and hello, so they must be declared before it. The encoder
// plays the server's side of one snapshot stream.
struct Session : ::testing::Test {
    FakeChannel channel;
    net::Hello hello{net::kProtocolVersion, 1, "me", ""};
    net::ClientSession session{channel, hello};
    net::SnapshotEncoder encoder;

    void Join() {
        channel.handlers.onOpen();
        channel.Deliver(net::Encode(net::ServerMessage{AWelcome()}));
    }
};

TEST_F(Session, HelloThenWelcomeThenDeltaSnapshotsAcknowledgeInputs) {
    EXPECT_EQ(session.state(), net::ClientSession::State::Connecting);
    session.SendInput({});  // nothing goes out before the welcome
    channel.handlers.onOpen();
    // Only the Hello is there, which shows that the earlier input was dropped and not queued.
    ASSERT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(std::get<net::Hello>(channel.sent[0]), hello);
    channel.Deliver(net::Encode(net::ServerMessage{AWelcome()}));
    ASSERT_EQ(session.state(), net::ClientSession::State::Playing);
    EXPECT_EQ(session.welcome()->seatId, 3);
    EXPECT_EQ(session.seats().size(), 4u);

    // Inputs carry a growing sequence and the frames before them, newest first.
    for (int i = 1; i <= 4; ++i)
        session.SendInput({{0.0f, 1.0f}, 0.1f * static_cast<float>(i), 0.0f, 0.5f, i % 2 == 0});
    ASSERT_EQ(channel.sent.size(), 5u);
    const auto& fourth = std::get<net::Input>(channel.sent[4]);
    EXPECT_EQ(fourth.sequence, 4u);
    // The fourth input carries frames 4, 3 and 2, so the turns run 0.4, 0.3, 0.2 and the first
    // frame has dropped out.
    ASSERT_EQ(fourth.frames.size(), 3u);
    EXPECT_NEAR(fourth.frames[0].turn, 0.4f, 0.01f);
    EXPECT_NEAR(fourth.frames[2].turn, 0.2f, 0.01f);

    // Snapshots coded against each other, as the server's stream does.
    channel.Deliver(encoder.Encode(ASnapshot(606, 2, 10.0f)));
    channel.Deliver(encoder.Encode(ASnapshot(612, 4, 11.0f)));
    EXPECT_EQ(session.snapshotCount(), 2);
    // Two snapshots make one gap. Their acknowledgements, 2 and then 4, cover inputs 1 to 2 and 3
    // to 4, which gives one latency per input.
    EXPECT_EQ(session.snapshotGapsMs().Count(), 1u);
    EXPECT_EQ(session.ackLatencyMs().Count(), 4u);
    ASSERT_TRUE(session.latest());
    EXPECT_EQ(session.latest()->tick, 612u);
    // Tick 609 lies halfway between 606 and 612, so seat 2 is halfway from 12 to 13.
    const auto mid = session.view().At(609.0);
    ASSERT_EQ(mid.size(), 4u);
    EXPECT_NEAR(mid[2].position.x, 12.5f, 0.01f);
}

TEST_F(Session, EventsChangeSeatsScoresTerrainAndResult) {
    Join();
    net::Events events;
    events.tick = 700;
    events.list = {net::SeatChange{2, "小明", true}, net::KillRow{2, 1, 1},
                   net::Scores{{0, 1}, {{2, 1, 0}, {1, 0, 1}}}, net::CraterPatch{1, 2, 2, 1, {7, 9}},
                   net::BattleEnd{0, net::EndReason::KillTarget}};
    channel.Deliver(net::Encode(net::ServerMessage{events}));
    EXPECT_EQ(session.events().size(), 5u);
    EXPECT_EQ(session.events()[1].tick, 700u);
    EXPECT_EQ(session.seats().at(2).name, "小明");
    EXPECT_TRUE(session.seats().at(2).human);
    EXPECT_EQ(session.teamKills()[1], 1);
    EXPECT_EQ(session.seatScores().at(2).kills, 1);
    const auto& h = session.heightmap().samples;
    // The patch starts at column 1 of row 2 and is 2 wide and 1 high. With resolution 4 it covers
    // indices 9 and 10, and index 11 must keep its 100.
    EXPECT_EQ(h[2 * 4 + 1], 7);
    EXPECT_EQ(h[2 * 4 + 2], 9);
    EXPECT_EQ(h[2 * 4 + 3], 100);
    ASSERT_TRUE(session.result());
    EXPECT_EQ(session.result()->winnerTeam, 0);
}

TEST_F(Session, EndsOnABadMessageARefusalOrABye) {
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* reasonStart;
    } cases[] = {
        {{0xEE, 1, 2}, "bad message from the server: "},
        {net::Encode(net::ServerMessage{net::Refused{"room full"}}), "refused: room full"},
        {net::Encode(net::ServerMessage{net::Bye{"server stopping"}}), "bye: server stopping"},
    };
    for (const auto& c : cases) {
        // Each case gets its own channel and session, because a case ends the session it runs on.
        FakeChannel ch;
        net::ClientSession s(ch, hello);
        ch.handlers.onOpen();
        ch.Deliver(c.bytes);
        EXPECT_EQ(s.state(), net::ClientSession::State::Ended);
        // Searching with rfind from position 0 tests only the start of the text, so the decoder's
        // detail after the prefix is free to vary.
        EXPECT_EQ(s.endReason().rfind(c.reasonStart, 0), 0u) << s.endReason();
    }
    // A delta snapshot with no baseline is a bad message too.
    Join();
    net::SnapshotEncoder other;
    // This first, full snapshot is never delivered; the session receives only the delta that
    // depends on it.
    other.Encode(ASnapshot(606, 0, 1.0f));
    channel.Deliver(other.Encode(ASnapshot(612, 0, 2.0f)));
    EXPECT_EQ(session.state(), net::ClientSession::State::Ended);
    EXPECT_TRUE(channel.closedWith);
}

}  // namespace
