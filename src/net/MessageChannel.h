#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace net {

// A client's end of an ordered stream of whole binary messages to a server. The desktop's
// WebSocket sits behind it today; the browser's WebSocket or an unreliable channel can later.
// Handlers run on the thread that drives the channel, one at a time.
class MessageChannel {
public:
    struct Handlers {
        std::function<void()> onOpen;
        std::function<void(std::span<const std::uint8_t>)> onMessage;
        // Called once, when the stream has ended for any reason (never after Close()).
        std::function<void(const std::string& reason)> onClosed;
    };

    virtual ~MessageChannel() = default;

    virtual void SetHandlers(Handlers handlers) = 0;
    // Messages sent before the channel opened leave once it has.
    virtual void Send(std::vector<std::uint8_t> message) = 0;
    // Ends the stream from this side; no handler runs afterwards.
    virtual void Close(const std::string& reason) = 0;
    virtual bool IsOpen() const = 0;
    // Bytes received so far on the wire, every header included where the channel can tell.
    virtual std::uint64_t WireBytesReceived() const = 0;
    virtual std::uint64_t WireBytesSent() const = 0;
};

}  // namespace net
