#pragma once

#include <functional>
#include <optional>
#include <string>

// What the matchmaker asks for: a seat in a room of the map (-1 any) for one ticket.
struct SeatRequest {
    int map = -1;
    // The ticket's token: the room admits the player who brings it.
    std::string token;
};

// Where the seat is.
struct SeatGrant {
    // ws://host:port of the room.
    std::string address;
    // The room's name, for logs and for freeing the seat.
    std::string room;
};

// Finds a room with a free seat, preferring a running room over a new one, and reserves the seat
// for the request's token. Answers on the caller's io_context; `grant` is empty when no room can
// be had now (the matchmaker asks again later) with `why` saying what went wrong.
class Allocator {
public:
    using Answer = std::function<void(std::optional<SeatGrant> grant, const std::string& why)>;

    virtual ~Allocator() = default;
    virtual void Allocate(const SeatRequest& request, Answer answer) = 0;
};
