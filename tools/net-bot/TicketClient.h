#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/io_context.hpp>

// One player's ticket at the matchmaker: POST /tickets, then GET /tickets/ID, each waiting up to
// 5 s, until the answer is a seat, or the ticket expired or is unknown (a restarted matchmaker).
class TicketClient : public std::enable_shared_from_this<TicketClient> {
public:
    struct Seat {
        std::string room;   // ws://HOST:PORT
        std::string token;  // the hello's token: the seat reserved for this ticket
    };
    // A seat, or none with the matchmaker's reason.
    using Done = std::function<void(std::optional<Seat> seat, const std::string& why)>;

    // `matchmaker` is http://HOST:PORT; false when it is not such an address.
    static bool ParseAddress(const std::string& matchmaker, std::string& host, std::string& port);

    TicketClient(boost::asio::io_context& io, std::string host, std::string port, std::string name, int map);
    void Start(Done done);

private:
    class Exchange;
    void Request(const std::string& method, const std::string& target, const std::string& body,
                 std::function<void(int status, const std::string& body)> then);
    void Poll();

    boost::asio::io_context& io_;
    std::string host_, port_, name_;
    int map_;
    std::string ticket_;
    Done done_;
};
