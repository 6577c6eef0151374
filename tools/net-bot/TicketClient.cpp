/*
 * Gets a player a seat from the matchmaker over plain HTTP. Starting posts a ticket, and its reply
 * leads to a chain of long polls, each begun by the answer to the one before, until a seat or a
 * reason for failure goes to the caller's callback. Each request runs on a fresh connection whose
 * handlers keep it alive, and the handlers here keep the client alive in the same way. Transport
 * errors travel the same path as replies, with status 0 and the error text as the body.
 */
#include "TicketClient.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
using json = nlohmann::json;

namespace {
constexpr int kWaitMs = 5000;
// Must stay above the time the matchmaker may hold a poll, or ordinary waiting would be cut off as
// a timeout.
constexpr auto kTimeout = std::chrono::milliseconds(kWaitMs + 5000);
}  // namespace

// One request on a connection of its own.
class TicketClient::Exchange : public std::enable_shared_from_this<Exchange> {
public:
    using Then = std::function<void(int status, const std::string& body)>;
    Exchange(boost::asio::io_context& io, http::request<http::string_body> request, Then then)
        : resolver_(io), stream_(io), request_(std::move(request)), then_(std::move(then)) {}

    // Must be called on an object owned by a shared_ptr. Each handler captures it, so the exchange
    // lives until the last step and is then released along with its connection. One of the steps
    // calls then_ once, and no further step follows.
    void Start(const std::string& host, const std::string& port) {
        resolver_.async_resolve(
            host, port, [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type found) {
                if (ec)
                    return self->then_(0, "cannot find the matchmaker: " + ec.message());
                // Set once after the name is resolved: this one deadline covers connecting,
                // sending and reading together.
                self->stream_.expires_after(kTimeout);
                self->stream_.async_connect(found, [self](beast::error_code ec, const tcp::endpoint&) {
                    if (ec)
                        return self->then_(0, "cannot reach the matchmaker: " + ec.message());
                    http::async_write(
                        self->stream_, self->request_, [self](beast::error_code ec, std::size_t) {
                            if (ec)
                                return self->then_(0, "cannot send: " + ec.message());
                            http::async_read(self->stream_, self->buffer_, self->response_,
                                             [self](beast::error_code ec, std::size_t) {
                                                 if (ec)
                                                     return self->then_(0, "no answer: " + ec.message());
                                                 self->then_(self->response_.result_int(),
                                                             self->response_.body());
                                             });
                        });
                });
            });
    }

private:
    tcp::resolver resolver_;
    beast::tcp_stream stream_;
    http::request<http::string_body> request_;
    Then then_;
    beast::flat_buffer buffer_;
    http::response<http::string_body> response_;
};

bool TicketClient::ParseAddress(const std::string& matchmaker, std::string& host, std::string& port) {
    const std::string scheme = "http://";
    if (matchmaker.rfind(scheme, 0) != 0)
        return false;
    std::string rest = matchmaker.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    // Splits at the last colon, and neither side of it may be empty.
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == rest.size())
        return false;
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    return port.find_first_not_of("0123456789") == std::string::npos && port.size() <= 5;
}

TicketClient::TicketClient(boost::asio::io_context& io, std::string host, std::string port, std::string name,
                           int map)
    : io_(io), host_(std::move(host)), port_(std::move(port)), name_(std::move(name)), map_(map) {}

void TicketClient::Start(Done done) {
    done_ = std::move(done);
    const json body = {{"name", name_}, {"map", map_ < 0 ? json("any") : json(map_)}};
    Request("POST", "/tickets", body.dump(),
            [self = shared_from_this()](int status, const std::string& text) {
                // With exceptions turned off, text that is not JSON gives a discarded value, which
                // fails the is_object test. This also covers the plain error text of a failed
                // connection.
                const json reply = json::parse(text, nullptr, false);
                if (status != 201 || !reply.is_object() || !reply.contains("ticket") ||
                    !reply["ticket"].is_string())
                    return self->done_(std::nullopt,
                                       status ? "the matchmaker refused the ticket: " + text : text);
                self->ticket_ = reply["ticket"].get<std::string>();
                self->Poll();
            });
}

void TicketClient::Poll() {
    Request("GET", "/tickets/" + ticket_ + "?wait=" + std::to_string(kWaitMs), "",
            [self = shared_from_this()](int status, const std::string& text) {
                const json reply = json::parse(text, nullptr, false);
                const std::string state = reply.is_object() ? reply.value("status", "") : "";
                if (status == 200 && state == "matched" && reply.contains("room") && reply.contains("token"))
                    return self->done_(
                        Seat{reply["room"].get<std::string>(), reply["token"].get<std::string>()}, "");
                // Not a recursion that grows the stack: the next request only starts here, and its
                // answer comes in a later handler.
                if (status == 200 && state == "waiting")
                    return self->Poll();
                // dump() accepts a message of any JSON type; a string keeps its quotes.
                const std::string why =
                    reply.is_object() && reply.contains("message") ? reply["message"].dump() : text;
                // Names the state when there is one, such as "ticket expired", and otherwise the
                // HTTP status.
                self->done_(std::nullopt,
                            "ticket " + (state.empty() ? std::to_string(status) : state) + ": " + why);
            });
}

void TicketClient::Request(const std::string& method, const std::string& target, const std::string& body,
                           std::function<void(int, const std::string&)> then) {
    // 11 is Beast's notation for HTTP/1.1.
    http::request<http::string_body> request{http::string_to_verb(method), target, 11};
    request.set(http::field::host, host_);
    request.set(http::field::content_type, "application/json");
    request.body() = body;
    // Sets the length header from the body, so it has to come after the body is assigned.
    request.prepare_payload();
    std::make_shared<Exchange>(io_, std::move(request), std::move(then))->Start(host_, port_);
}
