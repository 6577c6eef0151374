// The room-server and net-bot programs over loopback: a dropped player's seat and its return,
// hostile clients, and a soak of two rooms with ten players each. Every program is started on
// 127.0.0.1 with port 0 and stopped by the test.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>

#include <random>
#include <regex>

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "BotFleet.h"
#include "ChildProcess.h"
#include "net/Codec.h"
#include "net/client/ClientSession.h"
#include "net/desktop/WsClient.h"

namespace {

using namespace std::chrono_literals;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using boost::asio::ip::tcp;

// A room-server process that lasts as long as the object. The constructor blocks until the program
// names its port; if that does not happen within 30 s the port stays 0, which every test checks
// first.
struct Room {
    ChildProcess process;
    std::uint16_t port = 0;

    Room(int players, float timeLimit, int seed)
        : process(ROOM_SERVER_PATH,
                  {"--address", "127.0.0.1", "--port", "0", "--players", std::to_string(players), "--seed",
                   std::to_string(seed), "--time-limit", std::to_string(timeLimit)}) {
        const auto line = process.WaitForLine("listening on ", 30s);
        // The phrase "listening on " is 13 characters long, so the rest of the line starts with
        // the port the system chose.
        if (line)
            port = static_cast<std::uint16_t>(std::stoi(line->substr(13)));
    }
    std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port); }
    net::WsUrl WsUrl() const { return {"127.0.0.1", std::to_string(port), "/"}; }
    // Stops the room as its operator would and expects a clean exit.
    void Stop() {
        process.Signal(SIGTERM);
        EXPECT_EQ(process.Wait(15s), std::optional<int>(0)) << process.err();
    }
};

// Runs `io` until `done` holds or `limit` passed, reading the programs' output meanwhile.
template <class Done>
bool RunUntil(boost::asio::io_context& io, std::chrono::milliseconds limit, Done done,
              std::vector<ChildProcess*> programs = {}) {
    // Conditions may read a program's log, so the programs they depend on have to be passed in to
    // be polled between slices.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until) {
        io.run_for(10ms);
        for (ChildProcess* p : programs)
            p->Poll();
    }
    // Asked once more, so a condition met during the last slice still counts.
    return done();
}

// A player the test itself holds, to watch the room.
struct Watcher {
    // The session is built on the channel, so the channel must be declared first; it is then also
    // destroyed last.
    net::WsClient channel;
    net::ClientSession session;
    Watcher(boost::asio::io_context& io, const net::WsUrl& url)
        : channel(io), session(channel, net::Hello{net::kProtocolVersion, -1, "watcher", ""}) {
        channel.Connect(url);
    }
    // The newest seat change of `seat` says a person holds it.
    std::optional<bool> HumanAt(std::uint16_t seat) const {
        // Empty means the watcher has heard nothing of the seat. Comparing the result with true or
        // false fails in that case, so silence never passes for either state.
        auto it = session.seats().find(seat);
        return it == session.seats().end() ? std::nullopt : std::optional<bool>(it->second.human);
    }
};

// Blocks until the bot reports its first client, then takes the seat and the token that can claim
// it again. Gives nothing on a timeout or when the line has another form.
std::optional<std::pair<int, std::string>> JoinedSeat(ChildProcess& bot) {
    const auto line = bot.WaitForLine("client 1 joined seat ", 30s);
    if (!line)
        return std::nullopt;
    std::smatch m;
    if (!std::regex_match(*line, m, std::regex("client 1 joined seat (\\d+) token (\\w+)")))
        return std::nullopt;
    return std::make_pair(std::stoi(m[1]), m[2].str());
}

// A watcher in the same room observes one seat pass from a person to a robot, after which a second
// bot process claims it with the first one's token.
TEST(RoomProcess, DroppedPlayerGoesToARobotWithinASecondAndGetsItsSeatBack) {
    Room room(10, 120.0f, 3);
    ASSERT_NE(room.port, 0) << room.process.err();
    boost::asio::io_context io{1};
    Watcher watcher(io, room.WsUrl());
    // The watcher must be in the room before the bot arrives, so that it is there for the seat
    // changes the test measures.
    ASSERT_TRUE(
        RunUntil(io, 20s, [&] { return watcher.session.state() == net::ClientSession::State::Playing; }));

    auto bot = std::make_unique<ChildProcess>(
        NET_BOT_PATH, std::vector<std::string>{"--url", room.Url(), "--players", "1", "--seconds", "60"});
    const auto joined = JoinedSeat(*bot);
    ASSERT_TRUE(joined) << bot->out() << bot->err();
    const auto seat = static_cast<std::uint16_t>(joined->first);
    // Waiting for the person to appear first matters: a seat still marked as a robot's from before
    // the join would satisfy the next wait at once.
    ASSERT_TRUE(RunUntil(io, 10s, [&] { return watcher.HumanAt(seat) == true; }, {bot.get(), &room.process}));

    // SIGKILL cannot be handled, so the bot sends no goodbye and the room has to notice the loss
    // by itself.
    bot->Signal(SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    // The bound of 5 s is longer than the 1 s demanded below, so a slow handover is reported with
    // its measured time.
    ASSERT_TRUE(RunUntil(io, 5s, [&] { return watcher.HumanAt(seat) == false; }, {&room.process}));
    const auto handedBack = std::chrono::steady_clock::now() - killed;
    EXPECT_LT(handedBack, 1s) << std::chrono::duration<double>(handedBack).count() << " s";
    // Death by a signal is reported as 128 plus its number, here 128 + 9 = 137.
    EXPECT_EQ(bot->Wait(5s), std::optional<int>(128 + SIGKILL));
    bot.reset();

    ChildProcess back(NET_BOT_PATH,
                      {"--url", room.Url(), "--players", "1", "--seconds", "2", "--token", joined->second});
    const auto rejoined = JoinedSeat(back);
    ASSERT_TRUE(rejoined) << back.out() << back.err();
    EXPECT_EQ(rejoined->first, joined->first);
    EXPECT_EQ(back.Wait(20s), std::optional<int>(0)) << back.err();

    room.Stop();
    // The watcher's loop does not run while Stop blocks, so the room's goodbye is only handled
    // here.
    RunUntil(io, 5s, [&] { return watcher.session.state() == net::ClientSession::State::Ended; });
    EXPECT_EQ(watcher.session.endReason(), "bye: server stopping");
    EXPECT_NE(room.process.err().find("lost: "), std::string::npos) << room.process.err();
}

// Six misbehaving connections and three ordinary players share one room. Each bad one breaks a
// different rule and must be dropped with its own reason in the log, while the ordinary ones keep
// their snapshots coming.
TEST(RoomProcess, HostileClientsAreDroppedWhileOthersPlayOn) {
    Room room(10, 120.0f, 5);
    ASSERT_NE(room.port, 0) << room.process.err();
    boost::asio::io_context io{1};
    BotFleet::Options fleetOptions;
    fleetOptions.url = room.WsUrl();
    fleetOptions.players = 3;
    fleetOptions.seconds = 14.0;
    BotFleet fleet(io, fleetOptions);
    const tcp::endpoint server(boost::asio::ip::make_address("127.0.0.1"), room.port);
    // A fixed seed sends the same junk on every run.
    std::mt19937 random(11);

    // Random bytes instead of a handshake.
    tcp::socket raw(io);
    std::vector<std::uint8_t> junk(4096);
    for (auto& b : junk)
        b = static_cast<std::uint8_t>(random());
    bool rawEnded = false;
    std::array<char, 512> sink;
    // Reading until an error is how the test learns that the room closed the connection; whatever
    // arrives is thrown away.
    std::function<void()> drainRaw = [&] {
        raw.async_read_some(boost::asio::buffer(sink), [&](beast::error_code ec, std::size_t) {
            if (ec)
                rawEnded = true;
            else
                drainRaw();
        });
    };
    raw.async_connect(server, [&](beast::error_code ec) {
        ASSERT_FALSE(ec);
        boost::asio::async_write(raw, boost::asio::buffer(junk), [](beast::error_code, std::size_t) {});
        drainRaw();
    });

    // Speaking WebSocket: random bytes as a message, a 1 MB message, 1000 inputs a second, and an
    // input before any hello.
    struct Hostile {
        net::WsClient channel;
        std::optional<std::string> closed;
        explicit Hostile(boost::asio::io_context& io) : channel(io) {
            // The handler keeps a pointer to this object, which is why each one sits behind a
            // unique_ptr and does not move when the vector grows.
            channel.SetHandlers({{}, {}, [this](const std::string& why) { closed = why; }});
        }
    };
    std::vector<std::unique_ptr<Hostile>> hostiles;
    for (int i = 0; i < 4; ++i) {
        hostiles.push_back(std::make_unique<Hostile>(io));
        hostiles.back()->channel.Connect(room.WsUrl());
    }
    std::vector<std::uint8_t> noise(200);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>(random());
    noise[0] = 0xEE;  // no message type
    // The loop has not run yet, so these messages are handed over before the connections are open.
    hostiles[0]->channel.Send(noise);
    // This is 1048576 bytes against the limit of 4096 named in the log.
    hostiles[1]->channel.Send(std::vector<std::uint8_t>(1 << 20, 0x55));
    // The flood starts with a proper hello, otherwise it would be dropped for its order and not
    // for its rate.
    hostiles[2]->channel.Send(
        net::Encode(net::ClientMessage{net::Hello{net::kProtocolVersion, -1, "flood", ""}}));
    hostiles[3]->channel.Send(net::Encode(net::ClientMessage{net::Input{1, {net::InputFrame{}}}}));
    boost::asio::steady_timer flood(io);
    std::uint32_t sequence = 0;
    std::function<void()> floodOn = [&] {
        flood.expires_after(1ms);
        flood.async_wait([&](beast::error_code ec) {
            // Ends when the room closes the connection. The bound on the sequence stops the flood
            // if that does not happen.
            if (ec || hostiles[2]->closed || sequence > 5000)
                return;
            // Each input is well formed and its number rises, so the rate is the only rule it
            // breaks.
            hostiles[2]->channel.Send(
                net::Encode(net::ClientMessage{net::Input{++sequence, {net::InputFrame{}}}}));
            floodOn();
        });
    };
    floodOn();

    // One that says hello and never reads again, on a small receive buffer.
    websocket::stream<beast::tcp_stream> silent(io);
    // An option can only be set on an open socket, and the buffer has to be small before
    // connecting to shape the receive window. The room's writes then back up soon.
    beast::get_lowest_layer(silent).socket().open(tcp::v4());
    beast::get_lowest_layer(silent).socket().set_option(boost::asio::socket_base::receive_buffer_size(4096));
    // Lives to the end of the test because async_write keeps only a view of its bytes.
    const auto hello = net::Encode(net::ClientMessage{net::Hello{net::kProtocolVersion, -1, "deaf", ""}});
    beast::get_lowest_layer(silent).async_connect(server, [&](beast::error_code ec) {
        ASSERT_FALSE(ec);
        silent.async_handshake("127.0.0.1", "/", [&](beast::error_code ec2) {
            ASSERT_FALSE(ec2);
            silent.binary(true);
            silent.async_write(boost::asio::buffer(hello), [](beast::error_code, std::size_t) {});
        });
    });

    // The silent client cannot see its own end because it never reads, so its drop is looked up in
    // the room's log under either of two reasons.
    const auto allDropped = [&] {
        const std::string& log = room.process.err();
        return rawEnded &&
               std::all_of(hostiles.begin(), hostiles.end(), [](const auto& h) { return h->closed; }) &&
               (log.find("send queue over") != std::string::npos ||
                log.find("not reading") != std::string::npos);
    };
    // The outcome is not asserted here, because the separate checks below tell which client was
    // not dropped.
    RunUntil(io, 20s, [&] { return allDropped() && fleet.Done(); }, {&room.process});
    const std::string& log = room.process.err();
    EXPECT_TRUE(rawEnded);
    // In order these belong to the raw bytes, the noise message, the 1 MB message, the flood and
    // the input without a hello.
    for (const char* reason :
         {"ended before it opened", "closed: malformed: ", "message over 4096 bytes",
          "closed: more than 60 inputs a second", "closed: out of order: a message before the hello"})
        EXPECT_NE(log.find(reason), std::string::npos) << reason << "\n" << log;
    // The one that never reads: its queue passed the bound, or its oldest write stalled.
    EXPECT_TRUE(log.find("lost: send queue over") != std::string::npos ||
                log.find("lost: not reading") != std::string::npos)
        << log;
    // At one input a millisecond a burst allowance of 60 is gone after some 64 messages; the rest
    // of the 200 leaves time for the close to arrive.
    EXPECT_LT(sequence, 200u) << "the flood went on";
    ASSERT_TRUE(RunUntil(io, 10s, [&] { return fleet.Done(); }, {&room.process}));
    for (const auto& bot : fleet.bots()) {
        const net::ClientSession& s = bot->session();
        // This is the reason for leaving by choice, so none of the three was dropped along with
        // the bad clients.
        EXPECT_EQ(s.endReason(), "left");
        // At 20 snapshots a second, the rate behind the soak test's 1200 a minute, 14 s bring
        // about 280. They come 50 ms apart, so a gap of 100 ms would mean the room was held up.
        EXPECT_GT(s.snapshotCount(), 200);
        EXPECT_LT(s.snapshotGapsMs().Max(), 100.0) << "p99 " << s.snapshotGapsMs().Percentile(0.99);
    }
    room.Stop();
}

TEST(RoomProcess, SoakOfTwoRoomsWithTenPlayersEachHasNoUnexpectedDisconnect) {
    Room a(20, 120.0f, 21), b(20, 120.0f, 22);
    ASSERT_NE(a.port, 0) << a.process.err();
    ASSERT_NE(b.port, 0) << b.process.err();
    ChildProcess botsA(NET_BOT_PATH, {"--url", a.Url(), "--players", "10", "--seconds", "60", "--name", "a"});
    ChildProcess botsB(NET_BOT_PATH, {"--url", b.Url(), "--players", "10", "--seconds", "60", "--name", "b"});
    // Both fleets already run side by side, so waiting for the first costs the second nothing.
    for (ChildProcess* bots : {&botsA, &botsB}) {
        const auto status = bots->Wait(90s);
        a.process.Poll();
        b.process.Poll();
        ASSERT_EQ(status, std::optional<int>(0)) << bots->out() << bots->err();
        // Every player stayed until it left by itself.
        const std::regex line("client \\d+ seat \\d+: snapshots (\\d+), .* ended: (.*)");
        int players = 0;
        std::istringstream out(bots->out());
        for (std::string text; std::getline(out, text);) {
            std::smatch m;
            // The bots print other lines too; only the summary of each client matches.
            if (!std::regex_match(text, m, line))
                continue;
            ++players;
            EXPECT_EQ(m[2].str(), "left") << text;
            EXPECT_GT(std::stoi(m[1]), 600) << text;  // 1200 at the full rate
        }
        // Without this count, output with no summary line at all would pass the checks in the
        // loop.
        EXPECT_EQ(players, 10) << bots->out();
    }
    a.Stop();
    b.Stop();
    for (Room* room : {&a, &b}) {
        // The tests above find these words in the log when a player is killed or thrown out, so
        // their absence after a full run and a clean stop means nobody was dropped.
        EXPECT_EQ(room->process.err().find("lost: "), std::string::npos) << room->process.err();
        EXPECT_EQ(room->process.err().find("closed: "), std::string::npos) << room->process.err();
    }
}

}  // namespace
