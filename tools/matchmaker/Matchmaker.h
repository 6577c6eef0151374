#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "Allocator.h"
#include "TicketBook.h"

// Tickets in, seats out: every waiting ticket asks the allocator for a seat (one request in
// flight per ticket), again every retry period while none can be had, until it is matched or
// expires. Clients wait on a ticket for an answer up to a time they choose.
class Matchmaker {
public:
    static constexpr std::chrono::milliseconds kRetry{200};

    struct Answer {
        TicketBook::Status status = TicketBook::Status::Waiting;
        std::string room;
        std::string token;
        // Why a ticket waits or expired: the last thing the allocator said.
        std::string message;
    };
    using Reply = std::function<void(const Answer&)>;

    Matchmaker(boost::asio::io_context& io, Allocator& allocator,
               TicketBook::Clock::duration lifetime = TicketBook::kLifetime);

    // A new ticket for a player; returns its id.
    std::string Open(const std::string& name, int map);
    // Answers once the ticket is matched or expired, or with its waiting state after `upTo`.
    // False when there is no such ticket (unknown, or forgotten after a restart).
    bool Wait(const std::string& id, std::chrono::milliseconds upTo, Reply reply);
    // Figures for the logs and the benchmark.
    long matched() const { return matched_; }
    long expired() const { return expired_; }

private:
    struct Waiter {
        std::chrono::steady_clock::time_point until;
        Reply reply;
    };

    void Ask(TicketBook::Ticket& ticket);
    void Tick();
    // Answers the waiters of tickets that are settled, and those whose wait is over.
    void AnswerWaiters(const std::string* onlyTicket);
    Answer AnswerFor(const TicketBook::Ticket& ticket) const;

    Allocator& allocator_;
    TicketBook book_;
    TicketBook::Clock::duration lifetime_;
    std::map<std::string, std::string> lastWhy_;
    std::multimap<std::string, Waiter> waiters_;
    boost::asio::steady_timer timer_;
    long matched_ = 0;
    long expired_ = 0;
};
