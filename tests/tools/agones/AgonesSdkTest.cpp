// The room's SDK client against the contract double of the sidecar: a room's whole life, and a
// sidecar that is not there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "AgonesSdk.h"
#include "support/AgonesDouble.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;

// Runs the io_context until `done` or a bound of wall time.
template <class Done>
void RunUntil(boost::asio::io_context& io, Done done, std::chrono::seconds bound = std::chrono::seconds(10)) {
    // Running out of time is silent here, so callers must check their condition again afterwards.
    // The steady clock keeps the bound unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        io.run_for(std::chrono::milliseconds(20));
        // An io_context that runs out of work stops, and a stopped one returns from run_for at
        // once. Without the restart, handlers queued later would not run and the loop would spin
        // until the deadline.
        if (io.stopped())
            io.restart();
    }
}

TEST(AgonesSdkTest, ARoomGoesThroughItsWholeLifeInTheContractsTerms) {
    AgonesDouble sidecar("sdk", {"--list", "players=2"});
    ASSERT_NE(sidecar.port, 0) << "the double did not start";
    boost::asio::io_context io;
    AgonesSdk sdk(io, sidecar.port);
    std::vector<std::string> errors, states;
    sdk.onError = [&](const std::string& e) { errors.push_back(e); };

    std::vector<std::string> reserved;
    sdk.WatchGameServer([&](const AgonesSdk::GameServerView& gs) {
        states.push_back(gs.state);
        reserved = gs.players;
    });
    sdk.Ready();
    sdk.StartHealth(std::chrono::milliseconds(100));
    RunUntil(io, [&] { return !states.empty() && states.back() == "Ready"; });
    // The wait may have timed out with nothing received, and back() on an empty vector is
    // undefined, so the test ends here in that case.
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), "Ready");

    sidecar.Control(http::verb::post, "/allocate");
    RunUntil(io, [&] { return states.back() == "Allocated"; });
    EXPECT_EQ(states.back(), "Allocated");

    sdk.AddPlayer("seat-3");
    sdk.AddPlayer("seat-7");
    sdk.RemovePlayer("seat-3");
    // Long enough for a few health reports at 100 ms.
    io.run_for(std::chrono::milliseconds(350));
    // The timed run may have left the context stopped, so it is made runnable again before more
    // calls are queued.
    io.restart();
    bool shutDown = false;
    sdk.Shutdown([&] { shutDown = true; });
    RunUntil(io, [&] { return shutDown; });
    // The players list arrives through the watch, separately from the answer to Shutdown, so it
    // gets its own wait. Going through {seat-3} and {seat-3, seat-7}, only the final {seat-7}
    // satisfies it.
    RunUntil(io, [&] { return reserved == std::vector<std::string>{"seat-7"}; });
    sdk.Stop();
    EXPECT_EQ(reserved, std::vector<std::string>{"seat-7"}) << "the watch carries the players list";
    ASSERT_TRUE(shutDown);
    // The streamed message is evaluated only on failure, when there is at least one error, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();

    const nlohmann::json state = sidecar.Control(http::verb::get, "/state");
    EXPECT_EQ(state["state"], "Shutdown");
    EXPECT_EQ(state["lists"]["players"]["values"], nlohmann::json::array({"seat-7"}));

    // Every call was an operation of the contract and was accepted, in the order made.
    std::vector<std::string> operations;
    int health = 0;
    for (const auto& call : sidecar.Control(http::verb::get, "/calls")) {
        // Must come before the conversion to std::string below, which throws on a null value.
        ASSERT_FALSE(call["operation"].is_null()) << call["method"] << " " << call["path"];
        EXPECT_EQ(call["status"], 200) << call["path"];
        const std::string op = call["operation"];
        // Health reports are counted apart and watch calls left out, because how many there are
        // and where they fall depends on timing. The remaining calls have a fixed order.
        if (op == "Health")
            ++health;
        else if (op != "WatchGameServer")
            operations.push_back(op);
    }
    // 350 ms at one report per 100 ms gives about three; asking for two leaves room for a slow
    // machine.
    EXPECT_GE(health, 2);
    EXPECT_EQ(operations, (std::vector<std::string>{"Ready", "AddListValue", "AddListValue",
                                                    "RemoveListValue", "Shutdown"}));
}

TEST(AgonesSdkTest, RefusalsAndAMissingSidecarAreReportedNotFatal) {
    AgonesDouble sidecar("sdk", {"--list", "players=2"});
    ASSERT_NE(sidecar.port, 0);
    boost::asio::io_context io;
    std::vector<std::string> errors;
    {
        AgonesSdk sdk(io, sidecar.port);
        sdk.onError = [&](const std::string& e) { errors.push_back(e); };
        // The list holds two: the third is refused, and the room goes on.
        for (const char* id : {"a", "b", "c"})
            sdk.AddPlayer(id);
        sdk.RemovePlayer("never-added");
        bool done = false;
        sdk.Shutdown([&] { done = true; });
        RunUntil(io, [&] { return done; });
        ASSERT_TRUE(done);
    }
    // Two errors from four calls: "a" and "b" fit, "c" is over the capacity, and the removal names
    // an unknown value. Stopping on any other count keeps the indexing below in range.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("players:addValue: 400"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("players:removeValue: 404"), std::string::npos) << errors[1];

    // A port with nobody behind it: the call fails with a reason, `done` still runs.
    boost::asio::ip::tcp::acceptor closed(io, {boost::asio::ip::address_v4::loopback(), 0});
    // Port 0 lets the system pick a free port. The number must be read before the close, since a
    // closed acceptor has no local endpoint.
    const unsigned short nobody = closed.local_endpoint().port();
    closed.close();
    AgonesSdk lonely(io, nobody);
    std::string error;
    lonely.onError = [&](const std::string& e) { error = e; };
    bool done = false;
    lonely.Shutdown([&] { done = true; });
    RunUntil(io, [&] { return done; });
    EXPECT_TRUE(done);
    EXPECT_NE(error.find("cannot reach the sidecar"), std::string::npos) << error;
}

TEST(AgonesSdkTest, ThePortComesFromTheEnvironmentOnlyWhenItIsAPort) {
    // A null value means the variable is unset, unlike the empty string, which is set. An expected
    // 0 stands for no port.
    const struct {
        const char* value;
        int port;
    } cases[] = {{nullptr, 0}, {"", 0}, {"9358", 9358}, {"0", 0}, {"65536", 0}, {"93a", 0}, {"-1", 0}};
    for (const auto& c : cases) {
        if (c.value)
            setenv("AGONES_SDK_HTTP_PORT", c.value, 1);
        else
            unsetenv("AGONES_SDK_HTTP_PORT");
        const auto port = AgonesSdk::PortFromEnvironment();
        EXPECT_EQ(port.value_or(0), c.port) << (c.value ? c.value : "(unset)");
    }
    // Keeps the last row's value from leaking into later tests of the same process.
    unsetenv("AGONES_SDK_HTTP_PORT");
}

}  // namespace
