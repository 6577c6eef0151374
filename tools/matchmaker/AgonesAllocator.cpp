/*
 * Asks the allocator service for a seat over HTTP, with a new connection for each request.
 * Allocate builds the JSON body and starts an Exchange, which runs as a chain of asynchronous
 * steps: resolve, connect, TLS handshake if configured, write, read and check. Each pending
 * handler holds a shared pointer to the Exchange, which keeps it alive between steps. The chain
 * ends by calling the answer with a grant or a reason.
 */
#include "AgonesAllocator.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <nlohmann/json.hpp>

namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;
using json = nlohmann::json;

namespace {
// One limit for connect, handshake, write and read together: Connect sets it once and no later
// step renews it. The name lookup comes before it.
constexpr auto kTimeout = std::chrono::seconds(5);
const char* const kMapLabel = "tank-battle/map";
}  // namespace

// One allocation: connect, (handshake), write, read, answer. Plain or TLS by `Stream`.
class AgonesAllocator::Exchange : public std::enable_shared_from_this<Exchange> {
public:
    // Makes just one of the two streams; the later steps test tlsStream_ to know which. A null
    // context means plain HTTP.
    Exchange(boost::asio::io_context& io, ssl::context* tls, const Options& options, std::string body,
             Answer answer)
        : resolver_(io), options_(options), answer_(std::move(answer)) {
        if (tls)
            tlsStream_ = std::make_unique<beast::ssl_stream<beast::tcp_stream>>(io, *tls);
        else
            plain_ = std::make_unique<beast::tcp_stream>(io);
        request_.method(http::verb::post);
        request_.target("/gameserverallocation");
        request_.set(http::field::host, options.host);
        request_.set(http::field::content_type, "application/json");
        request_.body() = std::move(body);
        // Derives the content length from the body, so it must follow the body's assignment.
        request_.prepare_payload();
    }

    // Separate from the constructor because shared_from_this works only once a shared pointer owns
    // the object.
    void Start() {
        resolver_.async_resolve(
            options_.host, std::to_string(options_.port),
            [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type found) {
                if (ec)
                    return self->Fail("cannot find the allocator: " + ec.message());
                self->Connect(found);
            });
    }

private:
    // Connecting and the time limit belong to the TCP stream, which under TLS is the layer
    // beneath.
    beast::tcp_stream& Lowest() { return tlsStream_ ? beast::get_lowest_layer(*tlsStream_) : *plain_; }

    void Connect(const tcp::resolver::results_type& found) {
        Lowest().expires_after(kTimeout);
        Lowest().async_connect(
            found, [self = shared_from_this()](beast::error_code ec, const tcp::endpoint&) {
                if (ec)
                    return self->Fail("cannot reach the allocator: " + ec.message());
                if (!self->tlsStream_)
                    return self->Write();
                // The host name travels in the first handshake message, so it must be set before
                // the handshake starts.
                if (!SSL_set_tlsext_host_name(self->tlsStream_->native_handle(), self->options_.host.c_str()))
                    return self->Fail("cannot name the allocator for TLS");
                self->tlsStream_->async_handshake(ssl::stream_base::client, [self](beast::error_code ec) {
                    if (ec)
                        return self->Fail("TLS with the allocator failed: " + ec.message());
                    self->Write();
                });
            });
    }

    void Write() {
        // The two streams are different types chosen at run time, so both branches share one
        // handler. The request is a member because it must outlive the write.
        auto done = [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec)
                return self->Fail("cannot send to the allocator: " + ec.message());
            self->Read();
        };
        if (tlsStream_)
            http::async_write(*tlsStream_, request_, done);
        else
            http::async_write(*plain_, request_, done);
    }

    void Read() {
        auto done = [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec)
                return self->Fail("no answer from the allocator: " + ec.message());
            self->Answered();
        };
        if (tlsStream_)
            http::async_read(*tlsStream_, buffer_, response_, done);
        else
            http::async_read(*plain_, buffer_, response_, done);
    }

    void Answered() {
        // With exceptions off, malformed text gives a discarded value that is not an object, so it
        // falls into the failure branches below.
        const json reply = json::parse(response_.body(), nullptr, false);
        if (response_.result() != http::status::ok) {
            // The service's "no game server matched" is a full fleet: the ticket waits.
            const std::string message =
                reply.is_object() && reply.contains("message") && reply["message"].is_string()
                    ? reply["message"].get<std::string>()
                    : response_.body();
            // The reason uses the JSON message if there is one and the raw body otherwise: a 503
            // with the body "busy" gives "the allocator answered 503: busy".
            return Fail("the allocator answered " + std::to_string(response_.result_int()) + ": " + message);
        }
        if (!reply.is_object() || !reply.contains("address") || !reply["address"].is_string() ||
            !reply.contains("ports") || !reply["ports"].is_array())
            return Fail("the allocator's answer has no address");
        // Stays -1 unless an entry named "game" has an integer port, which the range check then
        // refuses. If several match, the last one counts.
        long port = -1;
        for (const json& p : reply["ports"])
            if (p.is_object() && p.value("name", "") == "game" && p.contains("port") &&
                p["port"].is_number_integer())
                port = p["port"].get<long>();
        if (port <= 0 || port > 65535)
            return Fail("the allocator's answer has no game port");
        SeatGrant grant;
        grant.address = "ws://" + reply["address"].get<std::string>() + ":" + std::to_string(port);
        // A missing server name still gives a grant, with an empty room.
        grant.room = reply.value("gameServerName", "");
        answer_(grant, "");
    }

    // Callers return right after this and start no further step, so the last shared pointer goes
    // with the handler and the exchange is freed.
    void Fail(const std::string& why) { answer_(std::nullopt, why); }

    tcp::resolver resolver_;
    Options options_;
    Answer answer_;
    std::unique_ptr<beast::tcp_stream> plain_;
    std::unique_ptr<beast::ssl_stream<beast::tcp_stream>> tlsStream_;
    http::request<http::string_body> request_;
    beast::flat_buffer buffer_;
    http::response<http::string_body> response_;
};

// Sets up TLS once for all exchanges, which borrow the context by pointer, so the allocator must
// outlive them. A named file that can't be loaded throws here, before a request is made.
AgonesAllocator::AgonesAllocator(boost::asio::io_context& io, Options options)
    : io_(io), options_(std::move(options)) {
    if (!options_.tls)
        return;
    tls_ = std::make_unique<ssl::context>(ssl::context::tls_client);
    // The handshake fails unless the service's certificate leads to a CA from the file named, or
    // from the system's store if none is.
    tls_->set_verify_mode(ssl::verify_peer);
    if (!options_.caFile.empty())
        tls_->load_verify_file(options_.caFile);
    else
        tls_->set_default_verify_paths();
    if (!options_.certFile.empty())
        tls_->use_certificate_chain_file(options_.certFile);
    if (!options_.keyFile.empty())
        tls_->use_private_key_file(options_.keyFile, ssl::context::pem);
}

// Defined here because the header only declares the TLS context, and deleting it needs the full
// type.
AgonesAllocator::~AgonesAllocator() = default;

std::string AgonesAllocator::RequestBody(const SeatRequest& request) const {
    json labels = {{"agones.dev/fleet", options_.fleet}};
    // A map of -1 adds no label, so rooms of any map match; map 2 adds the label with the text
    // "2".
    if (request.map >= 0)
        labels[kMapLabel] = std::to_string(request.map);
    // Leaves out servers whose players list has no free place; both selectors share it.
    const json withSeat = {{"players", {{"minAvailable", "1"}}}};
    return json{
        {"namespace", options_.ns},
        {"gameServerSelectors",
         {
             {{"matchLabels", labels}, {"gameServerState", "ALLOCATED"}, {"lists", withSeat}},
             {{"matchLabels", labels}, {"gameServerState", "READY"}, {"lists", withSeat}},
         }},
        {"scheduling", "Packed"},
        {"lists", {{"players", {{"addValues", {request.token}}}}}},
    }
        .dump();
}

void AgonesAllocator::Allocate(const SeatRequest& request, Answer answer) {
    // The local shared pointer is gone on return; the handler Start registers keeps the exchange
    // alive. The answer therefore comes later, from the io_context.
    std::make_shared<Exchange>(io_, tls_.get(), options_, RequestBody(request), std::move(answer))->Start();
}
