#pragma once

#include <memory>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

class Matchmaker;

// The matchmaker's HTTP API, JSON in and out, on one io_context:
//   POST /tickets {"map": 0|1|2|"any", "name": "..."}  → 201 {"ticket": ID, "status": "waiting"}
//   GET /tickets/ID?wait=MS   → 200 {"status": "matched", "room": "ws://…", "token": …}
//                               200 {"status": "waiting", "message": …} after MS (at most 25 s)
//                               410 {"status": "expired", "message": …}
//                               404 {"status": "unknown", "message": …}: open a new ticket
//   GET /healthz              → 200
// Browsers call it from the game's page, so every answer allows any origin.
class HttpFront {
public:
    HttpFront(boost::asio::io_context& io, Matchmaker& matchmaker, const boost::asio::ip::tcp::endpoint& at);
    unsigned short port() const;

private:
    class Session;
    void Accept();

    boost::asio::ip::tcp::acceptor acceptor_;
    Matchmaker& matchmaker_;
};
