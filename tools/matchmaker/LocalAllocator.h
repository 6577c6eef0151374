#pragma once

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "Allocator.h"

// For a developer's machine and CI only, never production (there the orchestrator scales the
// rooms): starts `room-server` processes on free loopback ports, puts a ticket in a running room
// of its map with a free seat before it starts another, and never hands out more seats than a
// room has. A room's seats are held until its process ends.
class LocalAllocator : public Allocator {
public:
    struct Options {
        std::string roomServer;         // path of the room-server program
        std::vector<std::string> args;  // its flags beside --port and --map
        int seatsPerRoom = 10;
        int maxRooms = 8;
    };

    LocalAllocator(boost::asio::io_context& io, Options options);
    ~LocalAllocator() override;

    void Allocate(const SeatRequest& request, Answer answer) override;
    int rooms() const { return static_cast<int>(rooms_.size()); }
    int roomsStarted() const { return started_; }

private:
    class Room;
    struct Pending {
        SeatRequest request;
        Answer answer;
    };

    Room* Start(int map);
    void Ready(Room& room);
    void Ended(Room& room);

    boost::asio::io_context& io_;
    Options options_;
    std::list<std::shared_ptr<Room>> rooms_;
    int started_ = 0;
};
