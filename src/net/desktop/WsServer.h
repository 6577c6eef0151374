#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "net/ServerTransport.h"

namespace net {

struct WsServerLimits {
    // A client message over this closes its connection.
    std::size_t maxMessageBytes = 4096;
    // A client whose unsent messages and unacknowledged bytes in the kernel pass this is
    // dropped: it stopped reading. A reading client on a slow link has a few seconds of its
    // stream in flight at most.
    std::size_t maxQueuedBytes = 32 * 1024;
    // So is one whose oldest write has not gone out for this long.
    std::chrono::milliseconds maxWriteStall{2000};
    // The kernel's send buffer per connection (the kernel doubles it); small, so a stalled
    // reader shows within seconds. 0 keeps the system's.
    int socketSendBuffer = 16 * 1024;
    // A closing handshake that has not finished by then ends with the socket closed.
    std::chrono::milliseconds closeTimeout{2000};
};

// A WebSocket server on one io_context (binary messages, no compression), single-threaded:
// every handler runs on the thread that runs the io_context.
class WsServer final : public ServerTransport {
public:
    explicit WsServer(boost::asio::io_context& io, WsServerLimits limits = {});
    ~WsServer() override;

    // Binds and starts accepting; returns the port, the one the system picked when `port` is 0.
    // Throws boost::system::system_error when the address cannot be bound.
    std::uint16_t Listen(const std::string& address, std::uint16_t port);
    void StopAccepting();

    void SetHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
    void Send(ConnectionId id, Message message) override;
    void Close(ConnectionId id, const std::string& reason) override;
    std::size_t ConnectionCount() const override { return connections_.size(); }

    // Lines about connections that ended before they opened (bad handshakes); stderr if unset.
    std::function<void(const std::string&)> log;

private:
    class Connection;
    friend class Connection;

    void Accept();
    void Opened(ConnectionId id);
    void Received(ConnectionId id, std::span<const std::uint8_t> message);
    // The connection is over; `notify` when the owner has not closed it itself.
    void Ended(ConnectionId id, const std::string& reason, bool opened, bool notify);
    void Log(const std::string& line) const;

    boost::asio::io_context& io_;
    WsServerLimits limits_;
    boost::asio::ip::tcp::acceptor acceptor_;
    Handlers handlers_;
    ConnectionId nextId_ = 1;
    std::map<ConnectionId, std::shared_ptr<Connection>> connections_;
};

}  // namespace net
