#pragma once

#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>

#include "Allocator.h"

namespace boost::asio::ssl {
class context;
}

// Seats from the orchestrator's allocator service (POST /gameserverallocation): first a room of
// the fleet already allocated whose `players` list has room, so running battles fill up, then a
// ready one; the ticket's token is added to that list in the same allocation, so the seat is
// reserved atomically and no room takes more people than its list's capacity. The room admits
// the token it finds in its list.
class AgonesAllocator : public Allocator {
public:
    struct Options {
        std::string host = "127.0.0.1";
        unsigned short port = 443;
        std::string ns = "default";
        std::string fleet = "rooms";
        // The allocator service wants mutual TLS: the matchmaker's certificate and key, and the
        // service's CA. With `tls` false it speaks plain HTTP (tests on loopback).
        bool tls = true;
        std::string certFile;
        std::string keyFile;
        std::string caFile;
    };

    AgonesAllocator(boost::asio::io_context& io, Options options);
    ~AgonesAllocator() override;

    void Allocate(const SeatRequest& request, Answer answer) override;

    // The allocation request for `request`, as JSON text.
    std::string RequestBody(const SeatRequest& request) const;

private:
    class Exchange;

    boost::asio::io_context& io_;
    Options options_;
    std::unique_ptr<boost::asio::ssl::context> tls_;
};
