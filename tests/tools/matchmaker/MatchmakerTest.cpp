// Tickets, seats and rooms: the matchmaker's rules with a scripted allocator, its HTTP API over
// loopback, the orchestrator's allocator through its contract double, and local room processes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "AgonesAllocator.h"
#include "HttpFront.h"
#include "LocalAllocator.h"
#include "Matchmaker.h"
#include "support/AgonesDouble.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using json = nlohmann::json;
using namespace std::chrono_literals;

// Drives the loop in slices of 10 ms and looks at the condition between slices, so a handler may
// run a little past the moment it became true. Nothing tells the caller whether the bound passed
// first, so each test checks its own result afterwards.
template <class Done>
void RunUntil(boost::asio::io_context& io, Done done, std::chrono::milliseconds bound = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        io.run_for(10ms);
        // A context that runs out of handlers stops, and run_for on a stopped one returns at once
        // without running what is posted later. The restart keeps later slices useful.
        if (io.stopped())
            io.restart();
    }
}

// Rooms of a fixed number of seats, answered on the next turn of the loop; a room is "started"
// when no open one has a free seat, up to a limit.
class ScriptedAllocator : public Allocator {
public:
    ScriptedAllocator(boost::asio::io_context& io, int seats, int maxRooms)
        : io_(io), seats_(seats), max_(maxRooms) {}
    // Tries the rooms with a free seat first, then the room limit, then a new room. With 3 seats
    // and 2 rooms, requests 1 to 3 go to room-0, 4 to 6 to room-1, and the seventh is refused. The
    // answer is posted in every case, so a caller never gets its callback from inside this call.
    void Allocate(const SeatRequest& request, Answer answer) override {
        ++asked;
        for (auto& [room, taken] : taken_)
            if (taken < seats_) {
                // The seat is counted now and not when the answer is delivered, so several
                // requests made in one turn of the loop cannot share the last seat.
                ++taken;
                return Reply(room, std::move(answer));
            }
        // Checked only after the search for a free seat, so a fleet at its limit still fills the
        // rooms it has. A limit of 0 refuses every request.
        if (static_cast<int>(taken_.size()) >= max_)
            return boost::asio::post(io_, [answer] { answer(std::nullopt, "every room is full"); });
        // The map only grows, since Free lowers a count and erases nothing, so its size gives a
        // name not used before.
        const std::string room = "room-" + std::to_string(taken_.size());
        taken_[room] = 1;
        // Only a request that opens a room leaves its token here, so tokens.at(0) belongs to the
        // first person in room-0.
        tokens.push_back(request.token);
        Reply(room, std::move(answer));
    }
    // The name must be one already handed out, because operator[] would add an entry for an
    // unknown one.
    void Free(const std::string& room) { --taken_[room]; }
    int asked = 0;
    std::vector<std::string> tokens;
    std::map<std::string, int> taken_;

private:
    // The lambda holds its own copies of the callback and the name, because both parameters are
    // gone by the time the loop runs it.
    void Reply(const std::string& room, Answer answer) {
        boost::asio::post(io_, [answer, room] { answer(SeatGrant{"ws://127.0.0.1:1/" + room, room}, ""); });
    }
    boost::asio::io_context& io_;
    int seats_, max_;
};

// Seven tickets compete for six seats, and the seventh stays open until a seat is given back.
TEST(MatchmakerTest, TicketsFillARunningRoomBeforeANewOneAndNeverOverfillIt) {
    boost::asio::io_context io;
    ScriptedAllocator rooms(io, 3, 2);
    Matchmaker mm(io, rooms);
    std::map<std::string, int> perRoom;
    std::vector<Matchmaker::Answer> answers;
    for (int i = 0; i < 7; ++i) {
        const std::string id = mm.Open("p" + std::to_string(i), -1);
        // Every wait is registered before the loop first turns, so all seven tickets are pending
        // together. Each wait lasts 2 s, which bounds the timing of the steps below.
        ASSERT_TRUE(mm.Wait(id, 2s, [&](const Matchmaker::Answer& a) { answers.push_back(a); }));
    }
    RunUntil(
        io, [&] { return answers.size() >= 6; }, 3s);
    // The run above stops at six or more answers, so a seventh arriving in the same slice would
    // show up here.
    ASSERT_EQ(answers.size(), 6u) << "six seats in two rooms of three";
    for (const auto& a : answers) {
        EXPECT_EQ(a.status, TicketBook::Status::Matched);
        EXPECT_EQ(a.token.size(), 32u);
        // The room in an answer is the address a client connects to, not the allocator's short
        // name, and it serves as the key here.
        ++perRoom[a.room];
    }
    EXPECT_EQ(perRoom.size(), 2u);
    for (const auto& [room, n] : perRoom)
        EXPECT_EQ(n, 3) << room;

    // The seventh waits while the fleet is full and is answered as soon as a seat frees.
    RunUntil(
        io, [&] { return answers.size() >= 7; }, 1s);
    // The pause of 1 s is shorter than the seventh ticket's wait of 2 s. A longer pause would let
    // that wait run out and answer "waiting", which would count as a seventh answer.
    EXPECT_EQ(answers.size(), 6u);
    rooms.Free("room-0");
    RunUntil(
        io, [&] { return answers.size() >= 7; }, 3s);
    ASSERT_EQ(answers.size(), 7u);
    // Only a grant carries this address, so the check also tells a seat from a wait that merely
    // ran out.
    EXPECT_EQ(answers.back().room, "ws://127.0.0.1:1/room-0");
}

// An allocator with no rooms refuses every request, so a ticket living 400 ms can only run out.
// The first wait of 100 ms ends inside that life and the second is still open when it ends.
TEST(MatchmakerTest, ATicketWithoutARoomExpiresAndSaysWhy) {
    boost::asio::io_context io;
    ScriptedAllocator none(io, 1, 0);
    Matchmaker mm(io, none, 400ms);
    const std::string id = mm.Open("late", 2);
    std::vector<Matchmaker::Answer> answers;
    // A short wait answers "waiting" with the allocator's reason; a long one sees the expiry.
    mm.Wait(id, 100ms, [&](const Matchmaker::Answer& a) { answers.push_back(a); });
    RunUntil(
        io, [&] { return answers.size() == 1; }, 2s);
    // This wait is longer than the 3 s the loop is given below, so an answer in that time comes
    // from the ticket's expiry and not from the wait's own end.
    mm.Wait(id, 5s, [&](const Matchmaker::Answer& a) { answers.push_back(a); });
    RunUntil(
        io, [&] { return answers.size() == 2; }, 3s);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].status, TicketBook::Status::Waiting);
    EXPECT_NE(answers[0].message.find("every room is full"), std::string::npos) << answers[0].message;
    EXPECT_EQ(answers[1].status, TicketBook::Status::Expired);
    EXPECT_NE(answers[1].message.find("no room was free within"), std::string::npos);
    // An unknown ticket is reported by the return value, without the loop running.
    EXPECT_FALSE(mm.Wait("no-such-ticket", 1s, [](const Matchmaker::Answer&) {}));
}

// One HTTP exchange with the front, on its own thread-free loop turn.
struct Reply {
    int status = 0;
    json body;
    std::string allowOrigin;
};

// The server under test lives on the same context, so a blocking client would stop it from ever
// answering. Every step is therefore asynchronous and the loop is run here until the exchange
// ends. A failed connect, write or read leaves status at 0, which no caller expects.
Reply Call(boost::asio::io_context& io, unsigned short port, http::verb verb, const std::string& target,
           const std::string& body = "") {
    Reply out;
    bool done = false;
    // The stream and the messages are shared because the asynchronous operations keep only
    // references to them; the copies held by each handler keep them alive until the next step.
    auto stream = std::make_shared<beast::tcp_stream>(io);
    auto request = std::make_shared<http::request<http::string_body>>(verb, target, 11);
    request->set(http::field::host, "localhost");
    request->set(http::field::content_type, "application/json");
    request->body() = body;
    // Sets Content-Length from the body, so it has to follow the assignment of the body.
    request->prepare_payload();
    auto buffer = std::make_shared<beast::flat_buffer>();
    auto response = std::make_shared<http::response<http::string_body>>();
    stream->async_connect({boost::asio::ip::address_v4::loopback(), port}, [&, stream, request, buffer,
                                                                            response](beast::error_code ec) {
        if (ec)
            return void(done = true);
        http::async_write(
            *stream, *request, [&, stream, request, buffer, response](beast::error_code ec, std::size_t) {
                if (ec)
                    return void(done = true);
                http::async_read(
                    *stream, *buffer, *response, [&, stream, response](beast::error_code ec, std::size_t) {
                        if (!ec) {
                            out.status = response->result_int();
                            // With exceptions turned off, a body that is not JSON gives a
                            // discarded value, so the empty body of a 204 does not throw.
                            out.body = json::parse(response->body(), nullptr, false);
                            out.allowOrigin =
                                std::string((*response)[http::field::access_control_allow_origin]);
                        }
                        done = true;
                    });
            });
    });
    RunUntil(
        io, [&] { return done; }, 30s);
    return out;
}

TEST(MatchmakerHttpTest, TheApiAnswersTicketsAndRefusesBadRequestsClearly) {
    boost::asio::io_context io;
    ScriptedAllocator rooms(io, 2, 1);
    Matchmaker mm(io, rooms);
    // Port 0 lets the system choose a free port, and front.port() tells which one it was.
    HttpFront front(io, mm, {boost::asio::ip::address_v4::loopback(), 0});

    const Reply opened =
        Call(io, front.port(), http::verb::post, "/tickets", R"({"map":"any","name":"坦克手"})");
    ASSERT_EQ(opened.status, 201);
    EXPECT_EQ(opened.allowOrigin, "*");
    const std::string id = opened.body["ticket"];
    const Reply matched = Call(io, front.port(), http::verb::get, "/tickets/" + id + "?wait=2000");
    EXPECT_EQ(matched.status, 200);
    EXPECT_EQ(matched.body["status"], "matched");
    EXPECT_EQ(matched.body["room"], "ws://127.0.0.1:1/room-0");
    // The client receives the very token the allocator was given for the seat.
    EXPECT_EQ(matched.body["token"], rooms.tokens.at(0));

    const struct {
        http::verb verb;
        const char* target;
        const char* body;
        int status;
        const char* says;
    } cases[] = {
        {http::verb::post, "/tickets", "not json", 400, "JSON"},
        {http::verb::post, "/tickets", R"({"map":3,"name":"a"})", 400, "map"},
        {http::verb::post, "/tickets", R"({"map":"grass","name":"a"})", 400, "map"},
        {http::verb::post, "/tickets", R"({"map":0})", 400, "name"},
        {http::verb::post, "/tickets", R"({"map":0,"name":"seventeen bytes!!"})", 400, "name"},
        {http::verb::post, "/tickets", "{\"map\":0,\"name\":\"a\\u0001\"}", 400, "name"},
        {http::verb::post, "/tickets", "{\"map\":0,\"name\":\"\xff\"}", 400, "JSON"},
        {http::verb::get, "/tickets", "", 405, "POST"},
        {http::verb::get, "/tickets/0123456789abcdef", "", 404, "open a new one"},
        {http::verb::get, "/tickets/x?wait=soon", "", 400, "wait"},
        {http::verb::delete_, "/tickets/x", "", 405, "GET"},
        {http::verb::get, "/rooms", "", 404, "no such"},
    };
    for (const auto& c : cases) {
        const Reply r = Call(io, front.port(), c.verb, c.target, c.body);
        EXPECT_EQ(r.status, c.status) << c.target << " " << c.body;
        EXPECT_NE(r.body.value("message", "").find(c.says), std::string::npos)
            << c.target << " " << r.body.dump();
    }
    // A body over the limit is refused, not read.
    EXPECT_EQ(Call(io, front.port(), http::verb::post, "/tickets", std::string(5000, ' ')).status, 413);
    // A page on another origin asks first.
    const Reply preflight = Call(io, front.port(), http::verb::options, "/tickets");
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(preflight.allowOrigin, "*");
}

// The double starts with no rooms, so the first request is refused with 429. After a room is
// registered through its control port, the same request succeeds.
TEST(AgonesAllocatorTest, AllocationsFollowTheContractAndAFullFleetIsAReasonToWait) {
    AgonesDouble service("allocator");
    ASSERT_NE(service.port, 0);
    boost::asio::io_context io;
    AgonesAllocator::Options options;
    options.port = service.port;
    options.tls = false;
    AgonesAllocator allocator(io, options);

    // The request asks for an allocated room with a free seat first, then a ready one, and puts
    // the token in the players list.
    const json body = json::parse(allocator.RequestBody({1, "tok"}));
    ASSERT_EQ(body["gameServerSelectors"].size(), 2u);
    EXPECT_EQ(body["gameServerSelectors"][0]["gameServerState"], "ALLOCATED");
    EXPECT_EQ(body["gameServerSelectors"][1]["gameServerState"], "READY");
    EXPECT_EQ(body["gameServerSelectors"][0]["matchLabels"]["tank-battle/map"], "1");
    EXPECT_EQ(body["lists"]["players"]["addValues"], json::array({"tok"}));
    // A map of -1 means no preference, so the label is left out entirely.
    EXPECT_FALSE(
        json::parse(allocator.RequestBody({-1, "t"}))["gameServerSelectors"][0]["matchLabels"].contains(
            "tank-battle/map"));

    std::vector<std::pair<std::optional<SeatGrant>, std::string>> answers;
    auto collect = [&](std::optional<SeatGrant> g, const std::string& why) { answers.emplace_back(g, why); };
    allocator.Allocate({0, "first"}, collect);
    RunUntil(io, [&] { return answers.size() == 1; });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].first);
    // The refusal reaches the caller as an empty grant with a reason, the form the matchmaker
    // takes as a cause to keep waiting.
    EXPECT_NE(answers[0].second.find("429"), std::string::npos) << answers[0].second;

    Call(io, service.control, http::verb::post, "/rooms",
         R"([{"name":"rooms-x1","address":"10.0.0.7","port":7601}])");
    allocator.Allocate({0, "second"}, collect);
    RunUntil(io, [&] { return answers.size() == 2; });
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_TRUE(answers[1].first) << answers[1].second;
    // The address is put together from the host and port registered above.
    EXPECT_EQ(answers[1].first->address, "ws://10.0.0.7:7601");
    EXPECT_EQ(answers[1].first->room, "rooms-x1");
}

TEST(LocalAllocatorTest, RoomProcessesStartOnDemandHoldTheirSeatsAndEndCleanly) {
    boost::asio::io_context io;
    LocalAllocator::Options options;
    options.roomServer = TB_ROOM_LIKE;
    options.args = {"--time-limit", "1"};
    options.seatsPerRoom = 2;
    options.maxRooms = 2;
    LocalAllocator rooms(io, options);
    std::vector<std::pair<std::optional<SeatGrant>, std::string>> answers;
    auto collect = [&](std::optional<SeatGrant> g, const std::string& why) { answers.emplace_back(g, why); };
    // Five requests for 2 rooms of 2 seats, all made before the loop runs, so seats have to be
    // counted before any answer is delivered. Four are granted and one is refused.
    for (int i = 0; i < 5; ++i)
        rooms.Allocate({1, "t" + std::to_string(i)}, collect);
    RunUntil(io, [&] { return answers.size() == 5; });
    ASSERT_EQ(answers.size(), 5u);
    std::map<std::string, int> perRoom;
    int refused = 0;
    for (const auto& [grant, why] : answers) {
        if (!grant) {
            ++refused;
            EXPECT_EQ(why, "every room is full");
            continue;
        }
        // A search from the end limited to position 0 is a test for the prefix.
        EXPECT_EQ(grant->address.rfind("ws://127.0.0.1:", 0), 0u) << grant->address;
        ++perRoom[grant->room];
    }
    EXPECT_EQ(refused, 1);
    // This counts the rooms ever started and stays at 2, while rooms() below falls to 0 as the
    // processes end.
    EXPECT_EQ(rooms.roomsStarted(), 2);
    for (const auto& [room, n] : perRoom)
        EXPECT_EQ(n, 2) << room;
    // The rooms end by themselves after a second; their seats go with them.
    RunUntil(
        io, [&] { return rooms.rooms() == 0; }, 5s);
    EXPECT_EQ(rooms.rooms(), 0);
}

}  // namespace
