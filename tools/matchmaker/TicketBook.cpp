#include "TicketBook.h"

#include <random>

std::string TicketBook::RandomHex(std::size_t bytes) {
    static std::random_device device;
    static const char* const kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    for (std::size_t i = 0; i < bytes; ++i) {
        const unsigned byte = device() & 0xFFu;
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
    auto [at, _] = tickets_.emplace(ticket.id, std::move(ticket));
    return at->second;
}

TicketBook::Ticket* TicketBook::Find(const std::string& id) {
    auto at = tickets_.find(id);
    return at == tickets_.end() ? nullptr : &at->second;
}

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
