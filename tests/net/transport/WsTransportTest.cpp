// The WebSocket server and client over loopback, on one io_context as the room runs them.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "net/desktop/WsClient.h"
#include "net/desktop/WsServer.h"

namespace {

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using boost::asio::ip::tcp;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

Bytes Message(std::size_t size, std::uint8_t fill) {
    return Bytes(size, fill);
}

// A server on 127.0.0.1:0 that records what happens to its connections.
struct Fixture : ::testing::Test {
    // Declared before the server, which is built on it, and so destroyed after it. The test's own
    // thread runs both ends, so the handlers need no locks.
    boost::asio::io_context io{1};
    net::WsServer server{io};
    std::uint16_t port = 0;
    std::vector<net::ServerTransport::ConnectionId> opened;
    std::vector<std::pair<net::ServerTransport::ConnectionId, std::string>> closed;
    std::vector<std::string> logged;
    // What the server does with a message; echoes by default.
    std::function<void(net::ServerTransport::ConnectionId, std::span<const std::uint8_t>)> onMessage;

    // Handlers and log are in place before Listen, so no connection can go unrecorded. The message
    // handler calls through the onMessage member, which lets a test replace the behaviour later.
    void SetUp() override {
        onMessage = [this](auto id, std::span<const std::uint8_t> m) {
            server.Send(id, std::make_shared<const Bytes>(m.begin(), m.end()));
        };
        server.SetHandlers({[this](auto id) { opened.push_back(id); },
                            [this](auto id, std::span<const std::uint8_t> m) { onMessage(id, m); },
                            [this](auto id, const std::string& why) { closed.emplace_back(id, why); }});
        server.log = [this](const std::string& line) { logged.push_back(line); };
        // Port 0 lets the system pick a free one, and Listen returns the choice for Url.
        port = server.Listen("127.0.0.1", 0);
    }

    net::WsUrl Url() const { return {"127.0.0.1", std::to_string(port), "/"}; }

    // Runs the io_context until `done` holds or 5 s have passed.
    template <class Done>
    bool RunUntil(Done done) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        // The condition is checked only between 5 ms slices, so more work may have run by the time
        // it is seen to hold. The check after the loop also covers a condition met in the last
        // slice.
        while (!done() && std::chrono::steady_clock::now() < until)
            io.run_for(5ms);
        return done();
    }
};

// Keeps what a client reports. The callbacks hold a pointer to this object, so it must stay in
// place while they can run; messages are copied out of their spans.
struct ClientLog {
    bool open = false;
    std::vector<Bytes> received;
    std::optional<std::string> closed;

    net::MessageChannel::Handlers Handlers() {
        return {[this] { open = true; },
                [this](std::span<const std::uint8_t> m) { received.emplace_back(m.begin(), m.end()); },
                [this](const std::string& why) { closed = why; }};
    }
};

TEST(WsUrl, AddressesAndFaults) {
    const struct {
        const char* text;
        bool ok;
        const char* host;
        const char* port;
        const char* path;
    } cases[] = {
        {"ws://127.0.0.1:4000", true, "127.0.0.1", "4000", "/"},
        {"ws://localhost:80/room/7", true, "localhost", "80", "/room/7"},
        {"wss://127.0.0.1:4000", false, "", "", ""},
        {"ws://127.0.0.1", false, "", "", ""},
        {"ws://127.0.0.1:0", false, "", "", ""},
        {"ws://127.0.0.1:70000", false, "", "", ""},
        {"ws://:4000", false, "", "", ""},
        {"http://127.0.0.1:4000", false, "", "", ""},
    };
    // A missing path becomes a single slash. Another scheme, an absent or out-of-range port (0 or
    // 70000) and an empty host give no value.
    for (const auto& c : cases) {
        const auto url = net::ParseWsUrl(c.text);
        ASSERT_EQ(url.has_value(), c.ok) << c.text;
        if (url) {
            EXPECT_EQ(url->host, c.host);
            EXPECT_EQ(url->port, c.port);
            EXPECT_EQ(url->path, c.path);
        }
    }
}

TEST_F(Fixture, MessagesArriveWholeAndInOrderBothWays) {
    net::WsClient client(io);
    ClientLog log;
    client.SetHandlers(log.Handlers());
    // Sent before the connection is open: they wait for it.
    const std::size_t sizes[] = {1, 125, 126, 4096, 0, 65};
    // The sizes sit at edges: 125 is the longest payload whose length fits the basic WebSocket
    // header, 126 needs the extended length field, 4096 is the largest the server accepts and 0 is
    // an empty message. The fill is the index, so swapped messages show up.
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        client.Send(Message(sizes[i], static_cast<std::uint8_t>(i)));
    client.Connect(Url());
    ASSERT_TRUE(RunUntil([&] { return log.received.size() == std::size(sizes); }));
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        EXPECT_EQ(log.received[i], Message(sizes[i], static_cast<std::uint8_t>(i))) << i;
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(client.IsOpen());
    // The payloads total 4413 bytes. A frame header takes at least 2 bytes from the server and 6
    // from a client, whose frames also carry a 4-byte mask, so both counts must exceed these lower
    // figures.
    EXPECT_GT(client.WireBytesReceived(), 4096u + 6 * 2);
    EXPECT_GT(client.WireBytesSent(), 4096u + 6 * 6);
}

TEST_F(Fixture, OversizedMessageClosesOnlyItsConnection) {
    net::WsClient good(io), bad(io);
    ClientLog goodLog, badLog;
    good.SetHandlers(goodLog.Handlers());
    bad.SetHandlers(badLog.Handlers());
    good.Connect(Url());
    bad.Connect(Url());
    ASSERT_TRUE(RunUntil([&] { return goodLog.open && badLog.open; }));
    // One byte over the limit. The server must close this connection with a reason, while the
    // other one still gets its echo.
    bad.Send(Message(4097, 1));
    ASSERT_TRUE(RunUntil([&] { return badLog.closed.has_value(); }));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].second, "message over 4096 bytes");
    good.Send(Message(10, 2));
    ASSERT_TRUE(RunUntil([&] { return goodLog.received.size() == 1; }));
    EXPECT_FALSE(goodLog.closed);
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

TEST_F(Fixture, CloseSendsWhatIsQueuedThenTheReason) {
    // Replaces the echo: a single message from the client triggers five sends and a close within
    // one handler call, so Close comes while sends may still be queued.
    onMessage = [this](auto id, std::span<const std::uint8_t>) {
        for (int i = 0; i < 5; ++i)
            server.Send(id, std::make_shared<const Bytes>(Message(1000, static_cast<std::uint8_t>(i))));
        server.Close(id, "battle over");
    };
    net::WsClient client(io);
    ClientLog log;
    client.SetHandlers(log.Handlers());
    client.Connect(Url());
    client.Send(Message(1, 0));
    ASSERT_TRUE(RunUntil([&] { return log.closed.has_value(); }));
    EXPECT_EQ(log.received.size(), 5u);
    EXPECT_EQ(*log.closed, "server closed: battle over");
    // The owner closed it: it hears nothing back, and the connection is gone.
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(server.ConnectionCount(), 0u);
}

TEST_F(Fixture, ClientThatStopsReadingIsDropped) {
    // A WebSocket client that completes its handshake and never reads again, on a small buffer.
    websocket::stream<beast::tcp_stream> silent(io);
    // The socket is opened by hand because the receive buffer has to be set before connecting to
    // limit the TCP window from the start; async_connect then uses the open socket.
    beast::get_lowest_layer(silent).socket().open(tcp::v4());
    beast::get_lowest_layer(silent).socket().set_option(boost::asio::socket_base::receive_buffer_size(4096));
    bool handshaken = false;
    beast::get_lowest_layer(silent).async_connect(
        tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port), [&](beast::error_code ec) {
            ASSERT_FALSE(ec);
            silent.async_handshake("127.0.0.1", "/", [&](beast::error_code ec2) {
                ASSERT_FALSE(ec2);
                handshaken = true;
            });
        });
    ASSERT_TRUE(RunUntil([&] { return handshaken && opened.size() == 1; }));
    // The server sends 2 kB every millisecond, about as a room would send to 40 clients.
    const auto id = opened[0];
    auto chunk = std::make_shared<const Bytes>(Message(2048, 7));
    boost::asio::steady_timer tick(io);
    int sent = 0;
    // Each tick sends one chunk and schedules the next until the server reports a close; the cap
    // of 20000 ends the chain if it does not. The lambdas hold locals by reference, so these must
    // outlive the chain.
    std::function<void()> again = [&] {
        tick.expires_after(1ms);
        tick.async_wait([&](beast::error_code) {
            if (!closed.empty() || sent >= 20000)
                return;
            server.Send(id, chunk);
            ++sent;
            again();
        });
    };
    again();
    ASSERT_TRUE(RunUntil([&] { return !closed.empty(); }));
    EXPECT_EQ(closed[0].first, id);
    // Which limit trips first depends on timing and kernel buffers, so either reason is accepted.
    EXPECT_TRUE(closed[0].second.find("send queue over") == 0 || closed[0].second.find("not reading") == 0)
        << closed[0].second;
    // Dropped within the bound: the queue plus what the kernel buffers hold, not everything sent.
    EXPECT_LT(sent, 1000);
}

TEST_F(Fixture, GarbageAndTextNeverReachTheOwner) {
    // Bytes that are no HTTP request at all.
    tcp::socket raw(io);
    // Blocking calls work although io is not running: the kernel completes the connection on the
    // listening socket, and the server picks it up inside RunUntil.
    raw.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    const std::string junk = "\x16\x03\x01\x02\x00garbage\r\n\r\n";
    boost::asio::write(raw, boost::asio::buffer(junk));
    ASSERT_TRUE(RunUntil([&] { return !logged.empty(); }));
    EXPECT_NE(logged[0].find("ended before it opened"), std::string::npos) << logged[0];
    EXPECT_TRUE(opened.empty());

    // A text message on an opened connection.
    websocket::stream<beast::tcp_stream> texter(io);
    // Asio's buffer only points at the string, so it is a named local that lives past the
    // asynchronous write.
    const std::string hello = "hello";
    beast::get_lowest_layer(texter).async_connect(
        tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port), [&](beast::error_code ec) {
            ASSERT_FALSE(ec);
            texter.async_handshake("127.0.0.1", "/", [&](beast::error_code ec2) {
                ASSERT_FALSE(ec2);
                // Marks the frame as text. The handshake before it succeeds, so the close comes
                // from the message type alone.
                texter.text(true);
                texter.async_write(boost::asio::buffer(hello), [](beast::error_code, std::size_t) {});
            });
        });
    ASSERT_TRUE(RunUntil([&] { return !closed.empty(); }));
    EXPECT_EQ(closed[0].second, "text message (binary only)");
}

}  // namespace
