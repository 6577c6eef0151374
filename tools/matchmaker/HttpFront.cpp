/*
 * Serves the matchmaker over HTTP, with one Session per connection and one request at a time in
 * each. A session goes round from Read to Route to Send, and Send starts the next Read once the
 * reply is out and the connection may stay open. A ticket poll is answered from the matchmaker's
 * callback instead of at once. Pending handlers hold a shared pointer to their session, so it is
 * freed when none is left. The matchmaker is held by reference and must outlive the front and its
 * sessions.
 */
#include "HttpFront.h"

#include <algorithm>
#include <charconv>
#include <string>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "Matchmaker.h"

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
using json = nlohmann::json;

namespace {
// The reply text in Read quotes this figure, so the two change together.
constexpr std::size_t kMaxBody = 4096;
constexpr std::size_t kMaxNameBytes = 16;
// A longer wait is shortened, not refused: wait=60000 waits 25000 ms.
constexpr long kMaxWaitMs = 25000;
constexpr auto kIdle = std::chrono::seconds(60);

// A name is 1 to 16 bytes of well-formed UTF-8 without control characters.
bool ValidName(const std::string& s) {
    // The limit counts bytes, not characters: five three-byte characters fit, six don't.
    if (s.empty() || s.size() > kMaxNameBytes)
        return false;
    // The top bits of a lead byte tell how many continuation bytes follow. For C3 A9, C3 >> 5 is
    // 6, so one follows; A9 >> 6 is 2, so it fits and i moves on by 2.
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (lead < 0x80) {
            if (lead < 0x20 || lead == 0x7F)
                return false;
        } else if ((lead >> 5) == 0x6) {
            extra = 1;
        } else if ((lead >> 4) == 0xE) {
            extra = 2;
        } else if ((lead >> 3) == 0x1E) {
            extra = 3;
        } else {
            // A continuation byte out of place, or F8 and above, can't begin a character.
            return false;
        }
        // The sequence would run past the end; checked before the loop below reads those bytes.
        if (i + extra >= s.size() && extra > 0)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2)
                return false;
        i += extra + 1;
    }
    return true;
}

const char* StatusName(TicketBook::Status s) {
    switch (s) {
        case TicketBook::Status::Waiting:
            return "waiting";
        case TicketBook::Status::Matched:
            return "matched";
        case TicketBook::Status::Expired:
            return "expired";
    }
    return "unknown";
}
}  // namespace

class HttpFront::Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, Matchmaker& matchmaker)
        : stream_(std::move(socket)), matchmaker_(matchmaker) {}

    void Read() {
        // A parser serves one message, so each request gets a new one. The buffer is kept, since
        // it may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(kMaxBody);
        // The limit also covers sending the reply, unless WaitTicket sets a longer one.
        stream_.expires_after(kIdle);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             // Answered, but without keeping the connection: the rest of the body
                             // is unread and would be taken for the next request.
                             if (ec == http::error::body_limit)
                                 return self->Send(http::status::payload_too_large,
                                                   {{"message", "the body is over 4096 bytes"}}, false);
                             // The client left or the time ran out. With no new step started, the
                             // session is freed and its socket closes.
                             if (ec)
                                 return;
                             // The released message lasts only while Route runs, so a handler that
                             // replies later must not refer to it.
                             self->Route(self->parser_->release());
                         });
    }

private:
    void Route(const http::request<http::string_body>& request) {
        // Kept in a member because a ticket's reply may be sent after the request is gone.
        keepAlive_ = request.keep_alive();
        const std::string target(request.target());
        // "/tickets/ab?wait=5" splits into "/tickets/ab" and "wait=5". Without a question mark the
        // path is the whole target and the query is empty.
        const std::string path = target.substr(0, target.find('?'));
        const std::string query = path.size() < target.size() ? target.substr(path.size() + 1) : "";
        // Browsers ask this way before a cross-origin request. The permission is in the headers
        // Send adds, so the path doesn't matter and the body stays empty.
        if (request.method() == http::verb::options)
            return Send(http::status::no_content, nullptr, keepAlive_);
        if (path == "/healthz")
            return Send(http::status::ok, {{"status", "ok"}}, keepAlive_);
        if (path == "/tickets") {
            if (request.method() != http::verb::post)
                return Send(http::status::method_not_allowed, {{"message", "POST a ticket here"}},
                            keepAlive_);
            return OpenTicket(request.body());
        }
        // The prefix is 9 characters long, so an empty ticket id falls through to not found.
        if (path.rfind("/tickets/", 0) == 0 && path.size() > 9) {
            if (request.method() != http::verb::get)
                return Send(http::status::method_not_allowed, {{"message", "GET a ticket"}}, keepAlive_);
            return WaitTicket(path.substr(9), query);
        }
        Send(http::status::not_found, {{"message", "no such resource"}}, keepAlive_);
    }

    void OpenTicket(const std::string& body) {
        const json request = json::parse(body, nullptr, false);
        if (!request.is_object())
            return Send(http::status::bad_request, {{"message", "the body is not a JSON object"}},
                        keepAlive_);
        // -1 stands for any map, whether the field is missing or "any". A number such as 3 fails
        // both tests below and is refused.
        int map = -1;
        if (request.contains("map")) {
            const json& m = request["map"];
            if (m.is_number_integer() && m.get<long>() >= 0 && m.get<long>() <= 2)
                map = m.get<int>();
            else if (!(m.is_string() && m.get<std::string>() == "any"))
                return Send(http::status::bad_request, {{"message", "map is 0, 1, 2 or \"any\""}},
                            keepAlive_);
        }
        // A missing name becomes null and fails the string test, like a name of the wrong type.
        const json name = request.value("name", json());
        if (!name.is_string() || !ValidName(name.get<std::string>()))
            return Send(http::status::bad_request,
                        {{"message", "name is 1 to 16 bytes of UTF-8 without control characters"}},
                        keepAlive_);
        // Comes after both checks, so a refused request leaves no ticket behind.
        const std::string id = matchmaker_.Open(name.get<std::string>(), map);
        Send(http::status::created, {{"ticket", id}, {"status", "waiting"}}, keepAlive_);
    }

    void WaitTicket(const std::string& id, const std::string& query) {
        long waitMs = 0;
        // A query that doesn't begin with "wait=" leaves the wait at 0.
        if (query.rfind("wait=", 0) == 0) {
            const char* begin = query.data() + 5;
            const char* end = query.data() + query.size();
            const auto [at, ec] = std::from_chars(begin, end, waitMs);
            // "5s" stops before the end and "-5" is negative: both are refused.
            if (ec != std::errc() || at != end || waitMs < 0)
                return Send(http::status::bad_request,
                            {{"message", "wait is a whole number of milliseconds"}}, keepAlive_);
        }
        waitMs = std::min(waitMs, kMaxWaitMs);
        // The connection is idle while the ticket waits: give it the time.
        stream_.expires_after(std::chrono::milliseconds(waitMs) + kIdle);
        // False must mean that the callback won't run: a request gets one reply, and two writes at
        // once on a stream aren't allowed.
        const bool known = matchmaker_.Wait(
            id, std::chrono::milliseconds(waitMs), [self = shared_from_this()](const Matchmaker::Answer& a) {
                json body = {{"status", StatusName(a.status)}};
                if (!a.room.empty()) {
                    body["room"] = a.room;
                    body["token"] = a.token;
                }
                if (!a.message.empty())
                    body["message"] = a.message;
                // A ticket still waiting when the time is up also gets 200, so clients must read
                // the status field to tell it from a match.
                self->Send(a.status == TicketBook::Status::Expired ? http::status::gone : http::status::ok,
                           body, self->keepAlive_);
            });
        if (!known)
            Send(http::status::not_found,
                 {{"status", "unknown"},
                  {"message",
                   "this ticket is not known (the matchmaker may have restarted): "
                   "open a new one"}},
                 keepAlive_);
    }

    void Send(http::status status, const json& body, bool keepAlive) {
        // Shared with the write's handler, because the response must stay alive until the write
        // ends. 11 means HTTP/1.1.
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::content_type, "application/json");
        response->set(http::field::access_control_allow_origin, "*");
        response->set(http::field::access_control_allow_methods, "GET, POST, OPTIONS");
        response->set(http::field::access_control_allow_headers, "Content-Type");
        // A ticket's state changes between polls, so no cache may keep a reply.
        response->set(http::field::cache_control, "no-store");
        if (!body.is_null())
            response->body() = body.dump();
        response->keep_alive(keepAlive);
        // Sets the content length, so the body must be in place by now.
        response->prepare_payload();
        http::async_write(
            stream_, *response,
            [self = shared_from_this(), response, keepAlive](beast::error_code ec, std::size_t) {
                if (ec || !keepAlive) {
                    beast::error_code ignored;
                    // Tells the client that nothing more follows; the session then ends with this
                    // handler.
                    self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                    return;
                }
                // Reading again only after the write keeps replies in the order of the requests.
                self->Read();
            });
    }

    beast::tcp_stream stream_;
    Matchmaker& matchmaker_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    bool keepAlive_ = false;
};

// Binds and listens at once, and throws if the address can't be had.
HttpFront::HttpFront(boost::asio::io_context& io, Matchmaker& matchmaker, const tcp::endpoint& at)
    : acceptor_(io, at), matchmaker_(matchmaker) {
    Accept();
}

unsigned short HttpFront::port() const {
    // Asks the socket, so it gives the real number even when the front was opened on port 0.
    return acceptor_.local_endpoint().port();
}

void HttpFront::Accept() {
    acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (!ec) {
            // Replies are small and awaited: send them at once.
            socket.set_option(tcp::no_delay(true), ec);
            std::make_shared<Session>(std::move(socket), matchmaker_)->Read();
        }
        // An aborted accept means that the acceptor is closing and this object may be gone, so
        // nothing here may be touched. After other errors it goes on accepting.
        if (ec != boost::asio::error::operation_aborted)
            Accept();
    });
}
