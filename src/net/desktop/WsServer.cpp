/*
 * Accepts WebSocket clients and keeps each one in a map under its id, as a shared Connection with
 * its own read loop and write queue. A Connection reports to the server through Opened, Received
 * and Ended, which pass the news on to the owner's handlers. Ended takes the connection out of the
 * map, whether it failed or the owner closed it. Destroying the server detaches the remaining
 * connections first, so their late callbacks find no server and return.
 */
#include "net/desktop/WsServer.h"

#include <cstdio>
#include <deque>

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "net/desktop/WireCount.h"

namespace net {

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Names the limit when a message was too big, which tells more than the library's own text.
std::string Describe(const beast::error_code& ec, std::size_t maxMessageBytes) {
    if (ec == websocket::error::message_too_big)
        return "message over " + std::to_string(maxMessageBytes) + " bytes";
    return ec.message();
}

websocket::stream_base::timeout ServerTimeouts() {
    websocket::stream_base::timeout t;
    t.handshake_timeout = std::chrono::seconds(5);
    // A client that sends nothing, not even an answer to our pings, is gone.
    t.idle_timeout = std::chrono::seconds(15);
    // Pings let a client that has nothing to say stay connected, since its answer counts as
    // activity; without them the idle timeout would end it after 15 seconds.
    t.keep_alive_pings = true;
    return t;
}

}  // namespace

// One client: its handshake, its read loop and its queue of messages waiting to go out.
class WsServer::Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(WsServer& server, ConnectionId id, tcp::socket socket)
        : server_(&server), id_(id), ws_(std::move(socket)), closeTimer_(server.io_) {}

    // Kept apart from the constructor because shared_from_this works only once a shared_ptr owns
    // the object.
    void Start() {
        ws_.set_option(ServerTimeouts());
        ws_.read_message_max(server_->limits_.maxMessageBytes);
        ws_.binary(true);
        ws_.async_accept([self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return self->End("handshake failed: " + ec.message(), true);
            // Set before Opened, since Send and Close ignore a connection that is not Open and the
            // owner may call either from onOpen.
            self->state_ = State::Open;
            self->server_->Opened(self->id_);
            self->Read();
        });
    }

    // Both checks for a client that stopped reading happen here, when there is something new to
    // send. A message that fails one is not queued, and the owner's onClosed can run before this
    // call returns.
    void Send(const Message& message) {
        if (state_ != State::Open)
            return;
        const WsServerLimits& limits = server_->limits_;
        const std::size_t inKernel =
            UnacknowledgedBytes(beast::get_lowest_layer(ws_).socket().native_handle());
        // With 20000 bytes queued and 10000 in the kernel, a message of 2000 passes at 32000,
        // while one of 3000 makes 33000 and exceeds the default 32768. A message being written
        // stays in queuedBytes_ until it is finished, so the part the kernel has already taken
        // counts twice for a while.
        if (queuedBytes_ + inKernel + message->size() > limits.maxQueuedBytes)
            return Drop("send queue over " + std::to_string(limits.maxQueuedBytes) + " bytes");
        // Only the write in progress is timed; writeStarted_ means nothing while writing_ is
        // false.
        if (writing_ && Clock::now() - writeStarted_ > limits.maxWriteStall)
            return Drop("not reading: a write stalled for " + std::to_string(limits.maxWriteStall.count()) +
                        " ms");
        queue_.push_back(message);
        queuedBytes_ += message->size();
        Write();
    }

    // Lets the queued messages go out, then makes the close handshake. A connection still in its
    // handshake, or already closing, ignores the call.
    void Close(const std::string& reason) {
        if (state_ != State::Open)
            return;
        state_ = State::Closing;
        closeReason_ = reason.substr(0, 120);
        closeTimer_.expires_after(server_->limits_.closeTimeout);
        closeTimer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            // Cancelling the timer also runs this callback, but with an error; only a real expiry
            // cuts the connection off.
            if (!ec)
                self->Shut();
        });
        Write();
    }

    // Ends at once, telling nobody: the server is going away.
    void Detach() {
        // Cleared before Shut, which would otherwise report to Ended and erase from the map that
        // the server's destructor is walking through.
        server_ = nullptr;
        Shut();
    }

private:
    enum class State { Handshaking, Open, Closing, Done };

    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            // Callbacks can still arrive after Detach or Shut, so the server pointer and the state
            // are checked before either is relied on.
            if (!self->server_ || self->state_ == State::Done)
                return;
            if (ec) {
                if (ec == websocket::error::closed)
                    return self->End("client closed: " + std::string(self->ws_.reason().reason.c_str()),
                                     false);
                return self->End(Describe(ec, self->server_->limits_.maxMessageBytes), false);
            }
            if (!self->ws_.got_binary())
                return self->Drop("text message (binary only)");
            const auto data = self->buffer_.cdata();
            // While closing, messages are still read but no longer passed on, as the owner has
            // already given the connection up.
            if (self->state_ == State::Open)
                self->server_->Received(self->id_,
                                        {static_cast<const std::uint8_t*>(data.data()), data.size()});
            self->buffer_.clear();
            // The handler may have ended this connection or destroyed the server, so both are
            // checked again before the next read.
            if (self->server_ && self->state_ != State::Done)
                self->Read();
        });
    }

    void Write() {
        if (writing_ || !server_)
            return;
        if (queue_.empty()) {
            if (state_ == State::Closing)
                CloseHandshake();
            return;
        }
        writing_ = true;
        writeStarted_ = Clock::now();
        // The callback takes its own copy of the Message, and its size is taken off queuedBytes_
        // when the write is done.
        Message message = queue_.front();
        ws_.async_write(boost::asio::buffer(*message),
                        [self = shared_from_this(), message](beast::error_code ec, std::size_t) {
                            self->writing_ = false;
                            if (!self->server_ || self->state_ == State::Done)
                                return;
                            if (ec)
                                return self->End("write failed: " + ec.message(), false);
                            self->queuedBytes_ -= message->size();
                            self->queue_.pop_front();
                            self->Write();
                        });
    }

    void CloseHandshake() {
        // Blocks Write from now on, so nothing is sent after the close frame.
        writing_ = true;
        ws_.async_close(websocket::close_reason(websocket::close_code::normal, closeReason_),
                        [self = shared_from_this()](beast::error_code) {
                            self->writing_ = false;
                            self->Shut();
                        });
    }

    // The connection's fault: it ends, and the owner hears why.
    void Drop(const std::string& reason) { End(reason, false); }

    void End(const std::string& reason, bool beforeOpen) {
        if (state_ == State::Done)
            return;
        // Read before Shut, which overwrites the state. Only an Open connection is news to the
        // owner: one that is Closing was closed by the owner, and one in its handshake was never
        // announced.
        const bool notify = state_ == State::Open;
        const bool opened = !beforeOpen;
        // For a Closing connection Shut already reports to Ended; the call below then finds the id
        // gone and does nothing.
        Shut();
        if (server_)
            server_->Ended(id_, reason, opened, notify);
    }

    // Closes the socket without a handshake, which makes pending operations finish with errors.
    // State is set to Done first, and the old value is kept to tell whether a close by the owner
    // still has to be reported.
    void Shut() {
        const bool wasClosing = state_ == State::Closing;
        state_ = State::Done;
        closeTimer_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        if (wasClosing && server_)
            server_->Ended(id_, closeReason_, true, false);
    }

    // Null once the server has detached this connection.
    WsServer* server_;
    ConnectionId id_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    boost::asio::steady_timer closeTimer_;
    State state_ = State::Handshaking;
    std::deque<Message> queue_;
    // The sizes of the messages in queue_ added up, including the one being written.
    std::size_t queuedBytes_ = 0;
    bool writing_ = false;
    Clock::time_point writeStarted_;
    std::string closeReason_;
};

WsServer::WsServer(boost::asio::io_context& io, WsServerLimits limits)
    : io_(io), limits_(limits), acceptor_(io) {}

// Ends the connections without calling onClosed for them.
WsServer::~WsServer() {
    StopAccepting();
    for (auto& [id, connection] : connections_)
        connection->Detach();
    connections_.clear();
}

std::uint16_t WsServer::Listen(const std::string& address, std::uint16_t port) {
    const tcp::endpoint endpoint(boost::asio::ip::make_address(address), port);
    acceptor_.open(endpoint.protocol());
    // Lets a restarted server bind its port again while old connections on it are still in
    // TIME_WAIT.
    acceptor_.set_option(tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen();
    Accept();
    return acceptor_.local_endpoint().port();
}

void WsServer::StopAccepting() {
    beast::error_code ignored;
    acceptor_.close(ignored);
}

void WsServer::Accept() {
    acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
        // The error is tested first on purpose: after an abort the server may already be
        // destroyed, and the early return then touches none of its members.
        if (ec == boost::asio::error::operation_aborted || !acceptor_.is_open())
            return;
        if (!ec) {
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            if (limits_.socketSendBuffer > 0)
                socket.set_option(boost::asio::socket_base::send_buffer_size(limits_.socketSendBuffer),
                                  ignored);
            const ConnectionId id = nextId_++;
            auto connection = std::make_shared<Connection>(*this, id, std::move(socket));
            // Stored before Start, so that the connection can be found by its id as soon as its
            // handshake reports anything.
            connections_.emplace(id, connection);
            connection->Start();
        }
        Accept();
    });
}

// An id that is no longer in the map is ignored, so the owner may send to a connection that has
// just ended. Close treats it the same way.
void WsServer::Send(ConnectionId id, Message message) {
    auto it = connections_.find(id);
    if (it != connections_.end())
        it->second->Send(message);
}

void WsServer::Close(ConnectionId id, const std::string& reason) {
    auto it = connections_.find(id);
    if (it != connections_.end())
        it->second->Close(reason);
}

void WsServer::Opened(ConnectionId id) {
    if (handlers_.onOpen)
        handlers_.onOpen(id);
}

void WsServer::Received(ConnectionId id, std::span<const std::uint8_t> message) {
    if (handlers_.onMessage)
        handlers_.onMessage(id, message);
}

void WsServer::Ended(ConnectionId id, const std::string& reason, bool opened, bool notify) {
    // Keeps the connection alive until this call is over: it may be the one calling.
    auto it = connections_.find(id);
    // A connection can report its end twice; the second report stops here.
    if (it == connections_.end())
        return;
    auto connection = it->second;
    // Erased before the handler runs, so the owner's onClosed sees a ConnectionCount without this
    // one.
    connections_.erase(it);
    if (!opened)
        Log("connection " + std::to_string(id) + " ended before it opened: " + reason);
    if (notify && handlers_.onClosed)
        handlers_.onClosed(id, reason);
}

void WsServer::Log(const std::string& line) const {
    if (log)
        log(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace net
