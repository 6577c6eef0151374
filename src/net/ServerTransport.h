#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace net {

// The server's side of many clients' message streams, each known by a connection id that is
// never used twice. Handlers run on the thread that drives the transport, one at a time.
class ServerTransport {
public:
    using ConnectionId = std::uint32_t;
    using Message = std::shared_ptr<const std::vector<std::uint8_t>>;

    struct Handlers {
        std::function<void(ConnectionId)> onOpen;
        std::function<void(ConnectionId, std::span<const std::uint8_t>)> onMessage;
        // Once per opened connection, however it ended (never for one this side closed).
        std::function<void(ConnectionId, const std::string& reason)> onClosed;
    };

    virtual ~ServerTransport() = default;

    virtual void SetHandlers(Handlers handlers) = 0;
    // One message to one client; the same buffer can go to many. A client whose queue has
    // grown past the transport's bound is dropped instead.
    virtual void Send(ConnectionId id, Message message) = 0;
    // Sends what is queued, then a close with the reason; no handler runs for it afterwards.
    virtual void Close(ConnectionId id, const std::string& reason) = 0;
    virtual std::size_t ConnectionCount() const = 0;
};

}  // namespace net
