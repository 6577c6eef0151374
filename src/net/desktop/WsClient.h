#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/io_context.hpp>

#include "net/MessageChannel.h"

namespace net {

// The parts of a ws:// address.
struct WsUrl {
    std::string host;
    std::string port;
    std::string path;
};
// ws://HOST:PORT[/PATH]; nothing when the text is not such an address.
std::optional<WsUrl> ParseWsUrl(const std::string& text);

// A WebSocket client on one io_context (binary messages, no compression); every handler runs
// on the thread that runs the io_context.
class WsClient final : public MessageChannel {
public:
    explicit WsClient(boost::asio::io_context& io);
    ~WsClient() override;

    // Starts connecting; onOpen or onClosed tells how it went.
    void Connect(const WsUrl& url);
    // The kernel's receive buffer for this connection, set before connecting (0 keeps the system's).
    void SetReceiveBuffer(int bytes);

    void SetHandlers(Handlers handlers) override;
    void Send(std::vector<std::uint8_t> message) override;
    void Close(const std::string& reason) override;
    bool IsOpen() const override;
    std::uint64_t WireBytesReceived() const override;
    std::uint64_t WireBytesSent() const override;

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace net
