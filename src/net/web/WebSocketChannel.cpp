/*
 * Carries binary messages over the browser's WebSocket through Emscripten's callbacks. Each
 * callback is static and finds its channel through the pointer registered in Connect. Messages
 * sent before the socket opens wait in a list that Opened sends out. Errors, close events and text
 * messages all meet in Finish, while a Close from this side sets the same finished_ flag, and both
 * release the socket handle.
 */
#include "net/web/WebSocketChannel.h"

#include <span>
#include <utility>

namespace net {

namespace {
constexpr unsigned short kNormalClosure = 1000;
constexpr unsigned short kUnsupportedData = 1003;
}  // namespace

WebSocketChannel::~WebSocketChannel() {
    Release();
}

void WebSocketChannel::Connect(const std::string& url) {
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = url.c_str();
    attributes.createOnMainThread = EM_TRUE;
    socket_ = emscripten_websocket_new(&attributes);
    // A result of zero or less is an error and not a handle. It is reset to 0, which stands for no
    // socket in Release and Close.
    if (socket_ <= 0) {
        socket_ = 0;
        Finish("the browser refused the address " + url);
        return;
    }
    emscripten_websocket_set_onopen_callback(socket_, this, &WebSocketChannel::Opened);
    emscripten_websocket_set_onmessage_callback(socket_, this, &WebSocketChannel::Message);
    emscripten_websocket_set_onerror_callback(socket_, this, &WebSocketChannel::Failed);
    emscripten_websocket_set_onclose_callback(socket_, this, &WebSocketChannel::Ended);
}

void WebSocketChannel::Send(std::vector<std::uint8_t> message) {
    if (finished_)
        return;
    if (!open_) {
        waiting_.push_back(std::move(message));
        return;
    }
    // Counts payload bytes only, without frame or TCP headers; received_ is counted the same way.
    sent_ += message.size();
    emscripten_websocket_send_binary(socket_, message.data(), static_cast<std::uint32_t>(message.size()));
}

void WebSocketChannel::Close(const std::string& reason) {
    // Set first, so that a later event finds the end already told and onClosed stays silent.
    finished_ = true;
    // Must come before Release, which gives up the handle this call needs. The reason is cut
    // because browsers accept at most 123 bytes.
    if (socket_)
        emscripten_websocket_close(socket_, kNormalClosure, reason.substr(0, 120).c_str());
    Release();
}

EM_BOOL WebSocketChannel::Opened(int, const EmscriptenWebSocketOpenEvent*, void* self) {
    auto& channel = *static_cast<WebSocketChannel*>(self);
    channel.open_ = true;
    if (channel.handlers_.onOpen)
        channel.handlers_.onOpen();
    // Takes the list out of the channel before sending. If onOpen closed the channel, Send drops
    // each message.
    for (std::vector<std::uint8_t>& message : std::exchange(channel.waiting_, {}))
        channel.Send(std::move(message));
    return EM_TRUE;
}

EM_BOOL WebSocketChannel::Message(int, const EmscriptenWebSocketMessageEvent* event, void* self) {
    auto& channel = *static_cast<WebSocketChannel*>(self);
    // An event may still come in after the end; its message is not passed on.
    if (channel.finished_)
        return EM_TRUE;
    if (event->isText) {
        emscripten_websocket_close(channel.socket_, kUnsupportedData, "binary messages only");
        // Tells the owner at once instead of waiting for the close event.
        channel.Finish("the server sent text where binary messages belong");
        return EM_TRUE;
    }
    channel.received_ += event->numBytes;
    if (channel.handlers_.onMessage)
        channel.handlers_.onMessage(std::span<const std::uint8_t>(event->data, event->numBytes));
    return EM_TRUE;
}

EM_BOOL WebSocketChannel::Failed(int, const EmscriptenWebSocketErrorEvent*, void* self) {
    static_cast<WebSocketChannel*>(self)->Finish("connection failed");
    return EM_TRUE;
}

EM_BOOL WebSocketChannel::Ended(int, const EmscriptenWebSocketCloseEvent* event, void* self) {
    static_cast<WebSocketChannel*>(self)->Finish("closed (" + std::to_string(event->code) + ") " +
                                                 event->reason);
    return EM_TRUE;
}

// The handler hears of the end once, and never after a Close from this side.
void WebSocketChannel::Finish(const std::string& reason) {
    // Remembers whether the end was already known before the flag is overwritten.
    const bool told = finished_;
    finished_ = true;
    open_ = false;
    // Released before the handler runs, so onClosed finds a channel that no longer holds a socket.
    Release();
    if (!told && handlers_.onClosed)
        handlers_.onClosed(reason);
}

// May be called repeatedly: the handle goes back to 0 after the first time.
void WebSocketChannel::Release() {
    if (!socket_)
        return;
    emscripten_websocket_delete(socket_);
    socket_ = 0;
}

}  // namespace net
