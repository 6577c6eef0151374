#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "Allocator.h"

// The players waiting for a room: each ticket lives 30 s (by default) unless a seat is found first; an
// answered ticket is kept as long again so a client that polls late still reads its seat.
class TicketBook {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kLifetime{30};

    explicit TicketBook(Clock::duration lifetime = kLifetime) : lifetime_(lifetime) {}

    enum class Status { Waiting, Matched, Expired };
    struct Ticket {
        std::string id;
        std::string token;
        std::string name;
        int map = -1;
        Status status = Status::Waiting;
        Clock::time_point created;
        std::optional<SeatGrant> seat;
        // An allocation for it is in flight.
        bool asking = false;
    };

    // A new waiting ticket with fresh random id and token.
    Ticket& Open(const std::string& name, int map, Clock::time_point now);
    Ticket* Find(const std::string& id);
    // Waiting tickets older than the lifetime become expired; answered and expired ones older than
    // twice the lifetime are forgotten. Returns how many expired now.
    int Expire(Clock::time_point now);
    template <class Visit>
    void ForEachWaiting(Visit visit) {
        for (auto& [id, ticket] : tickets_)
            if (ticket.status == Status::Waiting)
                visit(ticket);
    }
    std::size_t size() const { return tickets_.size(); }

    static std::string RandomHex(std::size_t bytes);

private:
    Clock::duration lifetime_;
    std::map<std::string, Ticket> tickets_;
};
