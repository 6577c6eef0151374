// How many players a second the matchmaker places on one core: its HTTP front and ticket book on
// one thread, with rooms that always have a seat; 64 clients on another thread each open a
// ticket and wait on it, again and again, over keep-alive connections. The figure is tickets
// answered per second of the matchmaker thread's own CPU time.
// Then, with the programs beside this one: how long a room takes from its start to taking
// players, and a ticket to the room's welcome through the matchmaker and its local rooms, with
// the rooms started for the players and with a room already running with free seats.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "HttpFront.h"
#include "Matchmaker.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

constexpr int kClients = 64;
constexpr auto kRun = std::chrono::seconds(3);

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Rooms of ten seats, as many as asked for, answered on the next turn of the loop.
class EndlessRooms : public Allocator {
public:
    explicit EndlessRooms(boost::asio::io_context& io) : io_(io) {}
    void Allocate(const SeatRequest&, Answer answer) override {
        const int room = seats_++ / 10;
        boost::asio::post(io_, [answer = std::move(answer), room] {
            answer(SeatGrant{"ws://127.0.0.1:7000/" + std::to_string(room), std::to_string(room)}, "");
        });
    }

private:
    boost::asio::io_context& io_;
    int seats_ = 0;
};

// One player after another on one keep-alive connection: open a ticket, wait on it.
class Player : public std::enable_shared_from_this<Player> {
public:
    Player(boost::asio::io_context& io, unsigned short port, std::atomic<long>& placed,
           std::atomic<bool>& stop)
        : stream_(io), port_(port), placed_(placed), stop_(stop) {}

    void Start() {
        stream_.async_connect({boost::asio::ip::address_v4::loopback(), port_},
                              [self = shared_from_this()](beast::error_code ec) {
                                  if (ec)
                                      return;
                                  self->stream_.socket().set_option(tcp::no_delay(true), ec);
                                  self->Open();
                              });
    }

private:
    void Open() {
        if (stop_)
            return;
        Send(http::verb::post, "/tickets", R"({"map":"any","name":"bench"})", [this] {
            const auto body = nlohmann::json::parse(response_.body(), nullptr, false);
            if (!body.is_object() || !body.contains("ticket"))
                return;
            Send(http::verb::get, "/tickets/" + body["ticket"].get<std::string>() + "?wait=2000", "", [this] {
                if (response_.body().find("\"matched\"") != std::string::npos)
                    ++placed_;
                Open();
            });
        });
    }

    template <class Then>
    void Send(http::verb verb, const std::string& target, const std::string& body, Then then) {
        request_ = {verb, target, 11};
        request_.set(http::field::host, "localhost");
        request_.keep_alive(true);
        request_.body() = body;
        request_.prepare_payload();
        http::async_write(stream_, request_,
                          [self = shared_from_this(), then](beast::error_code ec, std::size_t) {
                              if (ec)
                                  return;
                              self->response_ = {};
                              http::async_read(self->stream_, self->buffer_, self->response_,
                                               [self, then](beast::error_code ec, std::size_t) {
                                                   if (!ec)
                                                       then();
                                               });
                          });
    }

    beast::tcp_stream stream_;
    unsigned short port_;
    std::atomic<long>& placed_;
    std::atomic<bool>& stop_;
    http::request<http::string_body> request_;
    beast::flat_buffer buffer_;
    http::response<http::string_body> response_;
};

std::string Beside(const char* program) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / program).string();
}

// From the room-server's start to its "listening on" line, when it takes players: the median of
// five starts, ms.
double RoomStartMs() {
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        ChildProcess room(Beside("room-server"),
                          {"--address", "127.0.0.1", "--port", "0", "--players", "20"});
        if (!room.WaitForLine("listening on ", std::chrono::seconds(30)))
            return -1.0;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        room.Signal(SIGTERM);
        room.Wait(std::chrono::seconds(10));
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The "ticket to join p95" of a net-bot run through `url`.
double TicketToJoinP95(const std::string& url, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--matchmaker", url};
    args.insert(args.end(), extra.begin(), extra.end());
    ChildProcess bots(Beside("net-bot"), args);
    if (!bots.Wait(std::chrono::seconds(120)))
        return -1.0;
    const auto at = bots.out().rfind("ticket to join p95 ");
    return at == std::string::npos ? -1.0 : std::stod(bots.out().substr(at + 19));
}

void ProgramFigures() {
    if (!std::filesystem::exists(Beside("room-server")) || !std::filesystem::exists(Beside("net-bot")) ||
        !std::filesystem::exists(Beside("matchmaker"))) {
        std::printf(
            "matchmaker: room-server, net-bot or matchmaker not beside the bench; no program figures\n");
        return;
    }
    std::printf("net.room_start_ms: %.0f\n", RoomStartMs());
    ChildProcess matchmaker(
        Beside("matchmaker"),
        {"--port", "0", "--room-server", Beside("room-server"), "--seats", "10", "--max-rooms", "8",
         "--room-arg", "--players", "--room-arg", "20", "--room-arg", "--time-limit", "--room-arg", "120"});
    const auto listening = matchmaker.WaitForLine("listening on ", std::chrono::seconds(20));
    if (!listening)
        return;
    const std::string url = "http://127.0.0.1:" + listening->substr(13);
    // 40 players arriving over 10 s: four rooms started on their account.
    std::printf("mm.ticket_to_join_ms_p95: %.0f\n",
                TicketToJoinP95(url, {"--players", "40", "--arrive-seconds", "10", "--seconds", "12"}));
    // One room running with a free seat for each of the next nine arrivals.
    ChildProcess first(Beside("net-bot"), {"--matchmaker", url, "--players", "1", "--seconds", "25"});
    first.WaitForLine("no such line", std::chrono::seconds(3));
    std::printf("mm.ticket_to_join_ms_p95_running: %.0f\n",
                TicketToJoinP95(url, {"--players", "9", "--arrive-seconds", "4", "--seconds", "6"}));
    matchmaker.Signal(SIGTERM);
    matchmaker.Wait(std::chrono::seconds(20));
}

}  // namespace

int main() {
    boost::asio::io_context serverIo;
    EndlessRooms rooms(serverIo);
    Matchmaker matchmaker(serverIo, rooms);
    HttpFront front(serverIo, matchmaker, {boost::asio::ip::address_v4::loopback(), 0});
    const unsigned short port = front.port();

    std::atomic<long> placed{0};
    std::atomic<bool> stop{false};
    double serverCpu = 0.0;
    std::thread server([&] {
        const double start = ThreadCpuSeconds();
        while (!stop)
            serverIo.run_for(std::chrono::milliseconds(50));
        serverCpu = ThreadCpuSeconds() - start;
    });

    boost::asio::io_context clientIo;
    for (int i = 0; i < kClients; ++i)
        std::make_shared<Player>(clientIo, port, placed, stop)->Start();
    const auto begin = std::chrono::steady_clock::now();
    clientIo.run_for(kRun);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    stop = true;
    server.join();

    const long n = placed.load();
    std::printf("matchmaker: %ld players placed in %.2f s by %d clients, matchmaker thread %.2f CPU s\n", n,
                wall, kClients, serverCpu);
    std::printf("mm.players_per_second: %.0f\n", serverCpu > 0.0 ? static_cast<double>(n) / serverCpu : 0.0);
    std::printf("mm.players_per_second_wall: %.0f\n", static_cast<double>(n) / wall);
    ProgramFigures();
    return n > 0 ? 0 : 1;
}
