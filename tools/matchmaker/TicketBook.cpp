/*
 * Keeps the tickets by id, makes their random ids and tokens, and ages them. Nothing here runs on
 * its own: the owner passes in the time and must call Expire regularly.
 */
#include "TicketBook.h"

#include <sys/random.h>

#include <stdexcept>
#include <vector>

// From the kernel's generator in one call: tokens admit players to rooms, so they must not be
// guessable (and std::random_device costs a trapped instruction per word on some machines).
std::string TicketBook::RandomHex(std::size_t bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::vector<unsigned char> raw(bytes);
    // getrandom may return fewer bytes than asked for, so the loop goes on from where it stopped.
    for (std::size_t got = 0; got < bytes;) {
        const ssize_t n = getrandom(raw.data() + got, bytes - got, 0);
        if (n < 0)
            throw std::runtime_error("no random bytes from the kernel");
        got += static_cast<std::size_t>(n);
    }
    std::string out;
    out.reserve(bytes * 2);
    for (const unsigned char byte : raw) {
        // High half first: byte 0xA7 becomes "a7", so 8 bytes give 16 characters.
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xFu];
    }
    return out;
}

TicketBook::Ticket& TicketBook::Open(const std::string& name, int map, Clock::time_point now) {
    Ticket ticket;
    ticket.id = RandomHex(8);
    ticket.token = RandomHex(16);
    ticket.name = name;
    ticket.map = map;
    ticket.created = now;
    // std::map does not move its elements, so the returned reference stays good until Expire
    // erases this ticket.
    auto [at, _] = tickets_.emplace(ticket.id, std::move(ticket));
    return at->second;
}

TicketBook::Ticket* TicketBook::Find(const std::string& id) {
    auto at = tickets_.find(id);
    return at == tickets_.end() ? nullptr : &at->second;
}

// Age counts from creation, not from the answer: with a 30 s lifetime, a ticket matched at 5 s is
// erased by the first pass at 60 s or later.
int TicketBook::Expire(Clock::time_point now) {
    int expired = 0;
    for (auto at = tickets_.begin(); at != tickets_.end();) {
        Ticket& t = at->second;
        const auto age = now - t.created;
        if (t.status == Status::Waiting && age >= lifetime_) {
            t.status = Status::Expired;
            ++expired;
        }
        if (t.status != Status::Waiting && age >= 2 * lifetime_)
            at = tickets_.erase(at);
        else
            ++at;
    }
    return expired;
}
