// The room-server program as a game server of the orchestrator, against the sidecar's contract
// double: ready once it listens, health reports, only people with a reserved seat let in, the
// seat given back when its person's time to return has run out, shutdown after the result.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <variant>

#include <boost/asio/connect.hpp>
#include <boost/beast/websocket.hpp>

#include "ChildProcess.h"
#include "net/Codec.h"
#include "support/AgonesDouble.h"

namespace {

using namespace std::chrono_literals;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

// Says hello with `token` and returns the room's first answer: a welcome or a refusal.
net::ServerMessage Knock(unsigned short port, const std::string& token,
                         websocket::stream<beast::tcp_stream>* keep = nullptr) {
    boost::asio::io_context io;
    websocket::stream<beast::tcp_stream> local(io);
    auto& ws = keep ? *keep : local;
    beast::get_lowest_layer(ws).connect({boost::asio::ip::address_v4::loopback(), port});
    ws.handshake("127.0.0.1", "/");
    ws.binary(true);
    net::Hello hello;
    hello.name = "visitor";
    hello.token = token;
    const auto bytes = net::Encode(net::ClientMessage{hello});
    ws.write(boost::asio::buffer(bytes));
    beast::flat_buffer buffer;
    ws.read(buffer);
    const auto* data = static_cast<const std::uint8_t*>(buffer.data().data());
    auto decoded = net::DecodeServer({data, buffer.size()});
    EXPECT_TRUE(decoded.ok());
    return decoded ? decoded.value() : net::ServerMessage{net::Refused{"undecodable"}};
}

template <class Done>
bool Poll(Done done, std::chrono::milliseconds limit, ChildProcess& room) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until) {
        room.Poll();
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

TEST(RoomAgonesTest, ARoomGoesFromReadyThroughItsSeatsToShutdown) {
    AgonesDouble sidecar("sdk", {"--list", "players=10"});
    ASSERT_NE(sidecar.port, 0);
    setenv("AGONES_SDK_HTTP_PORT", std::to_string(sidecar.port).c_str(), 1);
    ChildProcess room(ROOM_SERVER_PATH, {"--address", "127.0.0.1", "--port", "0", "--players", "6", "--seed",
                                         "3", "--time-limit", "14", "--rejoin-seconds", "2"});
    unsetenv("AGONES_SDK_HTTP_PORT");
    const auto listening = room.WaitForLine("listening on ", 30s);
    ASSERT_TRUE(listening) << room.err();
    const auto port = static_cast<unsigned short>(std::stoi(listening->substr(13)));
    auto state = [&] { return sidecar.Control(http::verb::get, "/state"); };
    ASSERT_TRUE(Poll([&] { return state()["state"] == "Ready"; }, 10s, room));

    // Before the allocator reserved a seat for it, a ticket gets nowhere.
    const std::string token = "0123456789abcdef0123456789abcdef";
    const auto refused = Knock(port, token);
    ASSERT_TRUE(std::holds_alternative<net::Refused>(refused));
    EXPECT_EQ(std::get<net::Refused>(refused).reason, "no seat is reserved for this ticket");

    sidecar.Control(http::verb::post, "/allocate", R"({"players": ["0123456789abcdef0123456789abcdef"]})");
    ASSERT_TRUE(room.WaitForLine("agones: Allocated", 10s)) << room.out();
    {
        boost::asio::io_context io;
        websocket::stream<beast::tcp_stream> ws(io);
        const auto welcome = Knock(port, token, &ws);
        ASSERT_TRUE(std::holds_alternative<net::Welcome>(welcome));
        EXPECT_EQ(std::get<net::Welcome>(welcome).token, token) << "the reserved token is the seat's token";
        ws.close(websocket::close_code::normal);
    }
    // Gone for longer than its time to return: the seat goes back to the list.
    ASSERT_TRUE(Poll([&] { return state()["lists"]["players"]["values"].empty(); }, 10s, room));

    // The battle's time runs out: the result is sent, then the room asks to be shut down.
    const auto status = room.Wait(30s);
    ASSERT_TRUE(status) << room.out() << room.err();
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(state()["state"], "Shutdown");

    std::vector<std::string> operations;
    int health = 0;
    for (const auto& call : sidecar.Control(http::verb::get, "/calls")) {
        ASSERT_FALSE(call["operation"].is_null()) << call["method"] << " " << call["path"];
        EXPECT_EQ(call["status"], 200) << call["path"] << " " << call["body"];
        const std::string op = call["operation"];
        if (op == "Health")
            ++health;
        else if (op != "WatchGameServer")
            operations.push_back(op);
    }
    EXPECT_GE(health, 5) << "every 2 s over a battle of 14";
    EXPECT_EQ(operations, (std::vector<std::string>{"Ready", "RemoveListValue", "Shutdown"}));
}

}  // namespace
