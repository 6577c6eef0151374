#pragma once

#include <memory>

#include "net/MessageChannel.h"

// How the online match reaches its room on this platform: a channel to the configured server,
// and whatever running its pending work takes (nothing where the platform delivers it by itself).
class OnlineTransport {
public:
    virtual ~OnlineTransport() = default;
    // A channel not yet connected, so a session can take its handlers first.
    virtual std::unique_ptr<net::MessageChannel> NewChannel() = 0;
    virtual void Connect(net::MessageChannel& channel) = 0;
    // Runs what the network has ready; never waits.
    virtual void Pump() = 0;
};
