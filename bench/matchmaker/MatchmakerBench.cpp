// How many players a second the matchmaker places on one core: its HTTP front and ticket book on
// one thread, with rooms that always have a seat; 64 clients on another thread each open a
// ticket and wait on it, again and again, over keep-alive connections. The figure is tickets
// answered per second of the matchmaker thread's own CPU time.
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "HttpFront.h"
#include "Matchmaker.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

// A client has one request in flight at a time, so the server never faces more than 64 at once.
constexpr int kClients = 64;
constexpr auto kRun = std::chrono::seconds(3);

// The clock covers the calling thread alone and stands still while it sleeps, so both readings of
// a span must come from the same thread. 2 s and 500,000,000 ns give 2.5.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Rooms of ten seats, as many as asked for, answered on the next turn of the loop.
class EndlessRooms : public Allocator {
public:
    explicit EndlessRooms(boost::asio::io_context& io) : io_(io) {}
    // Posting means the answer runs from the loop after this call has returned, never inside it.
    void Allocate(const SeatRequest&, Answer answer) override {
        // The count is taken before it grows: calls 0 to 9 get room 0, call 10 gets room 1.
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

    // The player must already be owned by a shared_ptr. From here on the pending handler holds it,
    // so a failed connect also ends its life.
    void Start() {
        stream_.async_connect({boost::asio::ip::address_v4::loopback(), port_},
                              [self = shared_from_this()](beast::error_code ec) {
                                  if (ec)
                                      return;
                                  // Without this the small requests could wait in the socket for
                                  // earlier data to be acknowledged.
                                  self->stream_.socket().set_option(tcp::no_delay(true), ec);
                                  self->Open();
                              });
    }

private:
    void Open() {
        if (stop_)
            return;
        // Capturing plain this is enough, because the handler in Send that calls the continuation
        // holds the player meanwhile.
        Send(http::verb::post, "/tickets", R"({"map":"any","name":"bench"})", [this] {
            // With exceptions off, malformed text gives a discarded value, which is no object, so
            // this player simply stops.
            const auto body = nlohmann::json::parse(response_.body(), nullptr, false);
            if (!body.is_object() || !body.contains("ticket"))
                return;
            Send(http::verb::get, "/tickets/" + body["ticket"].get<std::string>() + "?wait=2000", "", [this] {
                // The quotes belong to the search: "unmatched" would not count.
                if (response_.body().find("\"matched\"") != std::string::npos)
                    ++placed_;
                // The next round starts whatever the answer said; only matched tickets enter the
                // figure.
                Open();
            });
        });
    }

    // Writes one request, reads one response, then calls the continuation. An error in either
    // drops the last owner and ends the player. The request, buffer and response are shared
    // members, so exchanges must not overlap.
    template <class Then>
    void Send(http::verb verb, const std::string& target, const std::string& body, Then then) {
        request_ = {verb, target, 11};
        request_.set(http::field::host, "localhost");
        request_.keep_alive(true);
        request_.body() = body;
        // Must follow the body, since it derives the length header from it.
        request_.prepare_payload();
        http::async_write(stream_, request_,
                          [self = shared_from_this(), then](beast::error_code ec, std::size_t) {
                              if (ec)
                                  return;
                              // Reading needs a fresh message, or the previous answer's content
                              // would remain in it.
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
    // Kept between reads, as a read may take in bytes beyond the response it completes.
    beast::flat_buffer buffer_;
    http::response<http::string_body> response_;
};

}  // namespace

int main() {
    boost::asio::io_context serverIo;
    EndlessRooms rooms(serverIo);
    Matchmaker matchmaker(serverIo, rooms);
    // Port 0 lets the system choose a free one, so the real number is read back.
    HttpFront front(serverIo, matchmaker, {boost::asio::ip::address_v4::loopback(), 0});
    const unsigned short port = front.port();

    std::atomic<long> placed{0};
    std::atomic<bool> stop{false};
    // Written by the server thread and read only after join, which makes a plain double
    // sufficient.
    double serverCpu = 0.0;
    std::thread server([&] {
        const double start = ThreadCpuSeconds();
        // The short slices let the loop notice stop within about 50 ms.
        while (!stop)
            serverIo.run_for(std::chrono::milliseconds(50));
        serverCpu = ThreadCpuSeconds() - start;
    });

    boost::asio::io_context clientIo;
    for (int i = 0; i < kClients; ++i)
        std::make_shared<Player>(clientIo, port, placed, stop)->Start();
    const auto begin = std::chrono::steady_clock::now();
    clientIo.run_for(kRun);
    // Measured, not taken from kRun, because run_for returns early if every client has given up.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    stop = true;
    server.join();

    const long n = placed.load();
    std::printf("matchmaker: %ld players placed in %.2f s by %d clients, matchmaker thread %.2f CPU s\n", n,
                wall, kClients, serverCpu);
    std::printf("mm.players_per_second: %.0f\n", serverCpu > 0.0 ? static_cast<double>(n) / serverCpu : 0.0);
    std::printf("mm.players_per_second_wall: %.0f\n", static_cast<double>(n) / wall);
    return n > 0 ? 0 : 1;
}
