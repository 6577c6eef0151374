/*
 * Runs a WebSocket client as a chain of asynchronous steps: resolve, dial and handshake, then a
 * read loop beside a chain of writes. The public class forwards to a shared Impl, and each pending
 * callback holds a reference to it, so Impl can outlive its client. The state moves from
 * Connecting to Open and ends in Done, passing through Closing when this side closes an open
 * connection. Handlers and the receive buffer size belong before Connect.
 */
#include "net/desktop/WsClient.h"

#include <charconv>
#include <deque>

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "net/desktop/WireCount.h"

namespace net {

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using boost::asio::ip::tcp;

// Splits at the first slash and then at the last colon before it, so the port is required while
// the path falls back to "/". For example, h:8080 after the scheme gives host h, port 8080 and
// path "/".
std::optional<WsUrl> ParseWsUrl(const std::string& text) {
    const std::string scheme = "ws://";
    if (text.rfind(scheme, 0) != 0)
        return std::nullopt;
    const std::string rest = text.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    const std::size_t colon = authority.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    WsUrl url{authority.substr(0, colon), authority.substr(colon + 1),
              slash == std::string::npos ? "/" : rest.substr(slash)};
    unsigned port = 0;
    const char* end = url.port.data() + url.port.size();
    auto [ptr, ec] = std::from_chars(url.port.data(), end, port);
    // The number must use up the whole port text: "80x" stops early at x, an empty port fails to
    // parse, and 0 and 65536 fall outside the range.
    if (ec != std::errc() || ptr != end || port == 0 || port > 65535)
        return std::nullopt;
    return url;
}

class WsClient::Impl : public std::enable_shared_from_this<Impl> {
public:
    explicit Impl(boost::asio::io_context& io) : resolver_(io), ws_(io) {}

    void Connect(const WsUrl& url) {
        url_ = url;
        resolver_.async_resolve(
            url.host, url.port,
            [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                if (ec)
                    return self->End("resolve failed: " + ec.message());
                self->Dial(r);
            });
    }

    // A message given while still connecting stays in the queue, and the Write after the handshake
    // sends it. Once closing has begun, messages are dropped.
    void Send(std::vector<std::uint8_t> message) {
        if (state_ == State::Done || state_ == State::Closing)
            return;
        queue_.push_back(std::move(message));
        Write();
    }

    void Close(const std::string& reason) {
        // Cleared before anything else, so an owner that closes the connection itself gets no
        // onClosed call from End.
        handlers_ = {};
        if (state_ == State::Done)
            return;
        // Without an open connection there is no close handshake to make. A second Close during
        // Closing also lands here and cuts the handshake short.
        if (state_ != State::Open) {
            Shut();
            return;
        }
        finalCount_ = ReadWireCount(NativeSocket());
        state_ = State::Closing;
        // A close frame has room for 123 bytes of reason after its two-byte code, so 120 fits.
        closeReason_ = reason.substr(0, 120);
        // Messages already queued go out first; Write starts the close handshake when the queue is
        // empty.
        Write();
    }

    WireCount Count() const {
        if (state_ == State::Open)
            return ReadWireCount(const_cast<Impl*>(this)->NativeSocket());
        return finalCount_;
    }

    Handlers handlers_;
    int receiveBuffer_ = 0;
    enum class State { Connecting, Open, Closing, Done } state_ = State::Connecting;

private:
    int NativeSocket() { return beast::get_lowest_layer(ws_).socket().native_handle(); }

    void Dial(const tcp::resolver::results_type& results) {
        beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(5));
        tcp::socket& socket = beast::get_lowest_layer(ws_).socket();
        socket.open(tcp::v4());
        if (receiveBuffer_ > 0)
            socket.set_option(boost::asio::socket_base::receive_buffer_size(receiveBuffer_));
        beast::get_lowest_layer(ws_).async_connect(
            results, [self = shared_from_this()](beast::error_code ec, const tcp::endpoint&) {
                if (ec)
                    return self->End("connect failed: " + ec.message());
                beast::error_code ignored;
                // Turns off Nagle's algorithm so small messages are not held back to be joined
                // with later ones. A failure here costs only delay, so it is ignored.
                beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ignored);
                self->Handshake();
            });
    }

    void Handshake() {
        // The five seconds were meant for connecting. From here the WebSocket stream applies its
        // own timeouts, and the deadline of the layer below must not stay armed beside them.
        beast::get_lowest_layer(ws_).expires_never();
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        ws_.binary(true);
        ws_.async_handshake(url_.host + ":" + url_.port, url_.path,
                            [self = shared_from_this()](beast::error_code ec) {
                                if (ec)
                                    return self->End("handshake failed: " + ec.message());
                                // Close may have run while this callback was waiting its turn, and
                                // a connection that is Done must not become Open again.
                                if (self->state_ != State::Connecting)
                                    return;
                                // Set before onOpen so that the handler can already send. Such
                                // messages join the queue behind those given while connecting.
                                self->state_ = State::Open;
                                if (self->handlers_.onOpen)
                                    self->handlers_.onOpen();
                                self->Read();
                                self->Write();
                            });
    }

    // Keeps one read pending at a time by starting the next from the callback of the last. Reading
    // goes on during Closing, when the emptied handlers let messages fall away.
    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (self->state_ == State::Done)
                return;
            if (ec) {
                if (ec == websocket::error::closed)
                    return self->End("server closed: " + std::string(self->ws_.reason().reason.c_str()));
                return self->End(ec.message());
            }
            // The socket's figures as of now: once closing starts, the socket may go any moment.
            self->finalCount_ = ReadWireCount(self->NativeSocket());
            const auto data = self->buffer_.cdata();
            if (self->handlers_.onMessage)
                self->handlers_.onMessage({static_cast<const std::uint8_t*>(data.data()), data.size()});
            // The span given to onMessage points into this buffer, so a handler that needs the
            // bytes later must copy them before it returns.
            self->buffer_.clear();
            if (self->state_ != State::Done)
                self->Read();
        });
    }

    // Starts the next operation if none is running: the front message, or the close frame once the
    // queue is empty and the state is Closing. Send, Close, the handshake and each finished write
    // call it, so calling it at the wrong moment does nothing.
    void Write() {
        if (writing_ || (state_ != State::Open && state_ != State::Closing))
            return;
        if (queue_.empty()) {
            if (state_ == State::Closing) {
                // Marks the close as a running write, so no message and no second close can start
                // beside it.
                writing_ = true;
                ws_.async_close(websocket::close_reason(websocket::close_code::normal, closeReason_),
                                [self = shared_from_this()](beast::error_code) {
                                    self->writing_ = false;
                                    self->Shut();
                                });
            }
            return;
        }
        writing_ = true;
        // The buffer only refers to the message's bytes, so the message stays at the front of the
        // queue until the write is over.
        ws_.async_write(boost::asio::buffer(queue_.front()),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            self->writing_ = false;
                            if (self->state_ == State::Done)
                                return;
                            if (ec)
                                return self->End("write failed: " + ec.message());
                            self->queue_.pop_front();
                            self->Write();
                        });
    }

    // Ends the connection from this client's own callbacks. The first reason wins: Shut sets Done,
    // and later errors from cancelled operations return at the check.
    void End(const std::string& reason) {
        if (state_ == State::Done)
            return;
        Shut();
        // Moved out first: the handler may destroy the client that owns this.
        auto onClosed = std::move(handlers_.onClosed);
        handlers_ = {};
        if (onClosed)
            onClosed(reason);
    }

    void Shut() {
        if (state_ == State::Done)
            return;
        // The figures must be taken before the close below, after which there is no socket left to
        // ask.
        if (state_ == State::Open)
            finalCount_ = ReadWireCount(NativeSocket());
        state_ = State::Done;
        resolver_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    WsUrl url_;
    tcp::resolver resolver_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    std::deque<std::vector<std::uint8_t>> queue_;
    bool writing_ = false;
    std::string closeReason_;
    // What Count answers when the state is not Open.
    WireCount finalCount_;
};

WsClient::WsClient(boost::asio::io_context& io) : impl_(std::make_shared<Impl>(io)) {}

WsClient::~WsClient() {
    // The close handshake can go on after the client is gone, as its callbacks keep Impl alive,
    // but only while the io_context still runs.
    impl_->Close("client gone");
}

void WsClient::Connect(const WsUrl& url) {
    impl_->Connect(url);
}
void WsClient::SetReceiveBuffer(int bytes) {
    impl_->receiveBuffer_ = bytes;
}
void WsClient::SetHandlers(Handlers handlers) {
    impl_->handlers_ = std::move(handlers);
}
void WsClient::Send(std::vector<std::uint8_t> message) {
    impl_->Send(std::move(message));
}
void WsClient::Close(const std::string& reason) {
    impl_->Close(reason);
}
bool WsClient::IsOpen() const {
    return impl_->state_ == Impl::State::Open;
}
std::uint64_t WsClient::WireBytesReceived() const {
    return impl_->Count().received;
}
std::uint64_t WsClient::WireBytesSent() const {
    return impl_->Count().sent;
}

}  // namespace net
