/*
 * Two kinds of HTTP/1.1 traffic go to the loopback port here: short POSTs taken one at a time from
 * the `calls_` queue, and one long GET whose body is split into JSON lines. `Enqueue` starts
 * `SendNext` when nothing is in flight, and the completion of each exchange pops its entry and
 * starts the next. Exchanges and the watch keep themselves alive through the handlers they hand to
 * the io_context, so they can outlast the `AgonesSdk` that made them. The shared `alive_` flag
 * tells late completions whether that object still exists. Nothing is locked, so the calls and the
 * io_context must share one thread.
 */
#include "AgonesSdk.h"

#include <cstdlib>
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

namespace {
constexpr auto kCallTimeout = std::chrono::seconds(5);
const tcp::endpoint Sidecar(unsigned short port) {
    return {boost::asio::ip::address_v4::loopback(), port};
}
}  // namespace

// One queue entry. It stays at the front of `calls_` until its exchange has finished, and `done`
// may be empty.
struct AgonesSdk::Call {
    std::string method;
    std::string target;
    std::string body;
    std::function<void()> done;
};

// One request and its reply on a connection of its own.
class AgonesSdk::Exchange : public std::enable_shared_from_this<Exchange> {
public:
    using Finished = std::function<void(const std::string& error)>;

    // Copies what it needs out of `call` into the request, so the queue entry need not outlive the
    // constructor. `prepare_payload` comes last because it derives the Content-Length from the
    // body.
    Exchange(boost::asio::io_context& io, unsigned short port, const Call& call, Finished finished)
        : stream_(io), port_(port), finished_(std::move(finished)) {
        request_.method(http::string_to_verb(call.method));
        request_.target(call.target);
        request_.set(http::field::host, "localhost");
        request_.set(http::field::content_type, "application/json");
        request_.body() = call.body;
        request_.prepare_payload();
    }

    void Start() {
        // Set once, so the five seconds cover connecting, sending and reading together, not each
        // step. Past the deadline the pending step completes with a timeout error and ends in
        // `Finish` like any other failure.
        stream_.expires_after(kCallTimeout);
        // Each handler holds `self`, which is what keeps the exchange alive: its creator drops its
        // own pointer right after `Start`.
        stream_.async_connect(Sidecar(port_), [self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return self->Finish("cannot reach the sidecar: " + ec.message());
            http::async_write(self->stream_, self->request_, [self](beast::error_code ec, std::size_t) {
                if (ec)
                    return self->Finish("cannot send: " + ec.message());
                http::async_read(self->stream_, self->buffer_, self->response_,
                                 [self](beast::error_code ec, std::size_t) {
                                     if (ec)
                                         return self->Finish("no answer: " + ec.message());
                                     // Only status 200 counts as success. Any other reply is
                                     // reported as its number and body, for example "404 not
                                     // found".
                                     if (self->response_.result() != http::status::ok)
                                         return self->Finish(std::to_string(self->response_.result_int()) +
                                                             " " + self->response_.body());
                                     self->Finish("");
                                 });
            });
        });
    }

private:
    // Every path ends here exactly once, and `finished_` is what moves the queue on. An empty
    // `error` means success and is passed on unchanged; otherwise the method and target are put in
    // front, as in "POST /ready: no answer: ...".
    void Finish(const std::string& error) {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        const std::string what = error.empty() ? error
                                               : std::string(request_.method_string()) + " " +
                                                     std::string(request_.target()) + ": " + error;
        finished_(what);
    }

    beast::tcp_stream stream_;
    unsigned short port_;
    Finished finished_;
    http::request<http::string_body> request_{http::verb::get, "/", 11};
    beast::flat_buffer buffer_;
    http::response<http::string_body> response_;
};

// The long-lived GET /watch/gameserver: a chunked stream of {"result": GameServer} lines.
class AgonesSdk::Watch : public std::enable_shared_from_this<Watch> {
public:
    Watch(boost::asio::io_context& io, unsigned short port,
          std::function<void(const GameServerView&)> onChange,
          std::function<void(const std::string&)> onError)
        : stream_(io), port_(port), onChange_(std::move(onChange)), onError_(std::move(onError)) {
        // The parser's default body limit would end a stream that is meant to run on indefinitely.
        parser_.body_limit(boost::none);
        // Taking chunks here keeps them away from `empty_body`, which accepts no content. The raw
        // `this` is enough because the callback is a member; a shared pointer would make the watch
        // own itself. Returning the full size tells the parser that everything was consumed.
        chunkBody_ = [this](std::uint64_t, beast::string_view body, beast::error_code&) {
            lines_.append(body.data(), body.size());
            Deliver();
            return body.size();
        };
        parser_.on_chunk_body(chunkBody_);
    }

    void Start() {
        stream_.async_connect(Sidecar(port_), [self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return self->Fail("cannot reach the sidecar: " + ec.message());
            self->request_.set(http::field::host, "localhost");
            http::async_write(self->stream_, self->request_, [self](beast::error_code ec, std::size_t) {
                if (ec)
                    return self->Fail("cannot send: " + ec.message());
                self->Read();
            });
        });
    }

    // `stopped_` is set before the socket closes, so the handlers that the close aborts return
    // quietly instead of reporting an error. Those handlers still hold the watch, so it lives
    // until they have run.
    void Stop() {
        stopped_ = true;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

private:
    // Each completion starts the next read, so one read at most is pending. No deadline is set,
    // since a game server that does not change may leave the stream silent for long. The lines
    // themselves are delivered from the chunk callback while the parser runs, before this handler
    // is called.
    void Read() {
        http::async_read_some(
            stream_, buffer_, parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (self->stopped_)
                    return;
                if (ec)
                    return self->Fail("the watch ended: " + ec.message());
                if (self->parser_.is_header_done() && self->parser_.get().result() != http::status::ok)
                    return self->Fail("the watch was refused: " +
                                      std::to_string(self->parser_.get().result_int()));
                // A reply that completes normally ends the loop without an error.
                if (self->parser_.is_done())
                    return;
                self->Read();
            });
    }

    // Chunks need not match lines, so the unfinished tail stays in `lines_` until its newline
    // arrives. After the chunks `A\nB` and `C\n` the lines handled are `A` and `BC`. The erase
    // sits in the loop header so that `continue` also drops the line it skips.
    void Deliver() {
        for (std::size_t end; (end = lines_.find('\n')) != std::string::npos; lines_.erase(0, end + 1)) {
            // With exceptions turned off, malformed text gives a discarded value, and the line is
            // skipped like one without a string state.
            const auto event = nlohmann::json::parse(lines_.substr(0, end), nullptr, false);
            const auto* state = event.is_discarded() ? nullptr : Find(event, {"result", "status", "state"});
            if (!state || !state->is_string())
                continue;
            GameServerView view;
            view.state = state->get<std::string>();
            // A missing list is not an error: the view is still delivered, with `players` empty.
            if (const auto* values = Find(event, {"result", "status", "lists", "players", "values"});
                values && values->is_array())
                for (const auto& v : *values)
                    if (v.is_string())
                        view.players.push_back(v.get<std::string>());
            onChange_(view);
        }
    }

    // Returns null as soon as a step is not an object or lacks the key; the check must come first
    // because the const `operator[]` requires the key to exist. The result points into `j` and is
    // valid only as long as `j` is.
    static const nlohmann::json* Find(const nlohmann::json& j, std::initializer_list<const char*> path) {
        const nlohmann::json* at = &j;
        for (const char* key : path) {
            if (!at->is_object() || !at->contains(key))
                return nullptr;
            at = &(*at)[key];
        }
        return at;
    }

    void Fail(const std::string& error) {
        if (!stopped_ && onError_)
            onError_("GET /watch/gameserver: " + error);
    }

    beast::tcp_stream stream_;
    unsigned short port_;
    std::function<void(const GameServerView&)> onChange_;
    std::function<void(const std::string&)> onError_;
    http::request<http::empty_body> request_{http::verb::get, "/watch/gameserver", 11};
    beast::flat_buffer buffer_;
    http::response_parser<http::empty_body> parser_;
    // The parser keeps a reference to it.
    std::function<std::size_t(std::uint64_t, beast::string_view, beast::error_code&)> chunkBody_;
    std::string lines_;
    bool stopped_ = false;
};

AgonesSdk::AgonesSdk(boost::asio::io_context& io, unsigned short port)
    : io_(io), port_(port), healthTimer_(io), alive_(std::make_shared<bool>(true)) {}

// The flag falls first, so a completion that arrives later returns before touching this object. A
// call in flight may still reach the sidecar, but entries waiting behind it are destroyed with the
// queue.
AgonesSdk::~AgonesSdk() {
    *alive_ = false;
    Stop();
}

std::optional<unsigned short> AgonesSdk::PortFromEnvironment() {
    const char* text = std::getenv("AGONES_SDK_HTTP_PORT");
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    const long port = std::strtol(text, &end, 10);
    // The whole text must be a number: "8080" passes, while "8080x" stops at the `x` and "70000"
    // is out of range. A value too large for `long` is clamped by `strtol` and fails the range
    // check too.
    if (*end != '\0' || port < 1 || port > 65535)
        return std::nullopt;
    return static_cast<unsigned short>(port);
}

void AgonesSdk::Ready() {
    Enqueue("POST", "/ready", "{}");
}

void AgonesSdk::StartHealth(std::chrono::milliseconds period) {
    healthPeriod_ = period;
    Health();
}

// Queues a report and re-arms itself, the period counting from the queueing and not from the
// reply. `expires_after` cancels a wait still pending, so calling `StartHealth` again replaces the
// running cycle.
void AgonesSdk::Health() {
    Enqueue("POST", "/health", "{}");
    healthTimer_.expires_after(healthPeriod_);
    healthTimer_.async_wait([this, alive = alive_](boost::system::error_code ec) {
        if (!ec && *alive)
            Health();
    });
}

void AgonesSdk::WatchGameServer(std::function<void(const GameServerView&)> onChange) {
    watch_ = std::make_shared<Watch>(io_, port_, std::move(onChange),
                                     [this, alive = alive_](const std::string& e) {
                                         // `onError` is looked up when the error occurs, so it may
                                         // be assigned after the watch has started.
                                         if (*alive && onError)
                                             onError(e);
                                     });
    watch_->Start();
}

void AgonesSdk::AddPlayer(const std::string& id) {
    // Building the body with the JSON library escapes the id: `p1` gives `{"value":"p1"}`, and
    // quotes inside an id cannot break the body. `dump` throws if the id is not valid UTF-8.
    Enqueue("POST", "/v1beta1/lists/players:addValue", nlohmann::json{{"value", id}}.dump());
}

void AgonesSdk::RemovePlayer(const std::string& id) {
    Enqueue("POST", "/v1beta1/lists/players:removeValue", nlohmann::json{{"value", id}}.dump());
}

void AgonesSdk::Shutdown(std::function<void()> done) {
    Enqueue("POST", "/shutdown", "{}", std::move(done));
}

void AgonesSdk::Stop() {
    healthTimer_.cancel();
    if (watch_)
        watch_->Stop();
    watch_.reset();
}

void AgonesSdk::Enqueue(std::string method, std::string target, std::string body,
                        std::function<void()> done) {
    calls_.push_back({std::move(method), std::move(target), std::move(body), std::move(done)});
    if (!sending_)
        SendNext();
}

// Expects no exchange in flight. `sending_` stays true from the first call until the queue is
// found empty.
void AgonesSdk::SendNext() {
    if (calls_.empty()) {
        sending_ = false;
        return;
    }
    sending_ = true;
    auto exchange = std::make_shared<Exchange>(io_, port_, calls_.front(),
                                               [this, alive = alive_](const std::string& error) {
                                                   if (!*alive)
                                                       return;
                                                   // The entry is taken off before the callbacks run.
                                                   // `sending_` is still true at this point, so a call
                                                   // made from `onError` or `done` is only appended,
                                                   // and the `SendNext` below picks it up. A failed
                                                   // call is reported and dropped, not retried, and its
                                                   // `done` runs all the same.
                                                   Call call = std::move(calls_.front());
                                                   calls_.pop_front();
                                                   if (!error.empty() && onError)
                                                       onError(error);
                                                   if (call.done)
                                                       call.done();
                                                   SendNext();
                                               });
    exchange->Start();
}
