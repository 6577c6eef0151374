#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <emscripten/websocket.h>

#include "net/MessageChannel.h"

namespace net {

// The browser's own WebSocket as a message channel (binary messages). The browser delivers its
// events on the page's main thread between frames; nothing needs running.
class WebSocketChannel final : public MessageChannel {
public:
    WebSocketChannel() = default;
    ~WebSocketChannel() override;
    WebSocketChannel(const WebSocketChannel&) = delete;
    WebSocketChannel& operator=(const WebSocketChannel&) = delete;

    // Starts connecting to `url` (ws:// or wss://); onOpen or onClosed tells how it went.
    void Connect(const std::string& url);

    void SetHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
    void Send(std::vector<std::uint8_t> message) override;
    void Close(const std::string& reason) override;
    bool IsOpen() const override { return open_; }
    // The browser does not tell the framing: payload bytes only.
    std::uint64_t WireBytesReceived() const override { return received_; }
    std::uint64_t WireBytesSent() const override { return sent_; }

private:
    static EM_BOOL Opened(int, const EmscriptenWebSocketOpenEvent*, void* self);
    static EM_BOOL Message(int, const EmscriptenWebSocketMessageEvent* event, void* self);
    static EM_BOOL Failed(int, const EmscriptenWebSocketErrorEvent*, void* self);
    static EM_BOOL Ended(int, const EmscriptenWebSocketCloseEvent* event, void* self);
    void Finish(const std::string& reason);
    void Release();

    Handlers handlers_;
    EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
    bool open_ = false;
    bool finished_ = false;
    std::vector<std::vector<std::uint8_t>> waiting_;
    std::uint64_t received_ = 0, sent_ = 0;
};

}  // namespace net
