/*
 * Gives out seats in room processes that it spawns on this machine. Allocate books a seat in the
 * first room that fits, or has Start spawn one; a request for a room that is still starting waits
 * in that room's pending list. The room's standard output drives the rest: the line with its port
 * leads to Ready, which answers the waiting requests with a grant, and the end of the output leads
 * to Ended, which refuses them and drops the room from rooms_. Answers are posted to the
 * io_context or come from those callbacks, so none runs inside Allocate.
 */
#include "LocalAllocator.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>

extern char** environ;

// One child process and its seat count. The outstanding read holds a shared_ptr to the room, so
// the object lives until its last callback returns, even after Ended has taken it out of rooms_.
class LocalAllocator::Room : public std::enable_shared_from_this<Room> {
public:
    enum class State { Starting, Ready, Ended };

    Room(boost::asio::io_context& io, int map, int capacity) : out_(io), map_(map), capacity_(capacity) {}

    bool Spawn(const std::string& program, std::vector<std::string> args) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        args.insert(args.begin(),
                    {program, "--address", "127.0.0.1", "--port", "0", "--map", std::to_string(map_)});
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its copy of the write end: while that stayed open, the read end
        // would never see end of file and End would never run.
        close(pipeFds[1]);
        if (failed) {
            close(pipeFds[0]);
            pid_ = -1;
            return false;
        }
        out_.assign(pipeFds[0]);
        name_ = "local-" + std::to_string(pid_);
        return true;
    }

    // Reads the room's lines until its output closes, which is when the process ends.
    void Watch(std::function<void()> ready, std::function<void()> ended) {
        ready_ = std::move(ready);
        ended_ = std::move(ended);
        ReadLine();
    }

    void Stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        // A room ends within a frame of SIGTERM; a stuck one is killed after 5 s.
        for (int i = 0; i < 500 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // 0 means the child still runs. If the loop above has reaped it, this call returns -1
        // instead, so no signal goes to a pid that may already belong to another process.
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    // A negative map fits any room. A starting room fits too, and its seats count as taken once
    // promised: with 10 seats, the tenth Take leaves Free at 0.
    bool Fits(int map) const { return state_ != State::Ended && (map < 0 || map == map_) && Free() > 0; }
    int Free() const { return capacity_ - taken_; }
    void Take() { ++taken_; }
    State state() const { return state_; }
    SeatGrant Grant() const { return {"ws://127.0.0.1:" + std::to_string(port_), name_}; }
    std::vector<Pending>& pending() { return pending_; }

private:
    void ReadLine() {
        boost::asio::async_read_until(out_, lines_, '\n',
                                      [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
                                          if (ec)
                                              return self->End();
                                          std::istream in(&self->lines_);
                                          std::string line;
                                          std::getline(in, line);
                                          unsigned port = 0;
                                          // Later lines are read and dropped, which keeps the pipe
                                          // from filling up. "listening on 40123" sets port_ to
                                          // 40123; port and state must be set before ready_ runs,
                                          // since the grants are built from port_.
                                          if (self->state_ == State::Starting &&
                                              std::sscanf(line.c_str(), "listening on %u", &port) == 1) {
                                              self->port_ = static_cast<unsigned short>(port);
                                              self->state_ = State::Ready;
                                              self->ready_();
                                          }
                                          self->ReadLine();
                                      });
    }

    // The state changes first so that Fits refuses the room while ended_ answers its requests. The
    // wait reaps the child, which would otherwise stay a zombie.
    void End() {
        state_ = State::Ended;
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
        pid_ = -1;
        ended_();
    }

    boost::asio::posix::stream_descriptor out_;
    boost::asio::streambuf lines_;
    int map_;
    int capacity_;
    int taken_ = 0;
    pid_t pid_ = -1;
    unsigned short port_ = 0;
    std::string name_;
    State state_ = State::Starting;
    std::vector<Pending> pending_;
    std::function<void()> ready_;
    std::function<void()> ended_;
};

LocalAllocator::LocalAllocator(boost::asio::io_context& io, Options options)
    : io_(io), options_(std::move(options)) {}

LocalAllocator::~LocalAllocator() {
    for (auto& room : rooms_)
        room->Stop();
}

void LocalAllocator::Allocate(const SeatRequest& request, Answer answer) {
    for (auto& room : rooms_) {
        if (!room->Fits(request.map))
            continue;
        room->Take();
        if (room->state() == Room::State::Ready) {
            boost::asio::post(io_,
                              [answer = std::move(answer), grant = room->Grant()] { answer(grant, ""); });
        } else {
            room->pending().push_back({request, std::move(answer)});
        }
        return;
    }
    // Rooms still starting count as well: with maxRooms at 8, a ninth is refused until one ends.
    if (static_cast<int>(rooms_.size()) >= options_.maxRooms) {
        boost::asio::post(io_, [answer = std::move(answer)] { answer(std::nullopt, "every room is full"); });
        return;
    }
    Room* room = Start(request.map);
    if (!room) {
        boost::asio::post(
            io_, [answer = std::move(answer)] { answer(std::nullopt, "a room could not be started"); });
        return;
    }
    room->Take();
    room->pending().push_back({request, std::move(answer)});
}

LocalAllocator::Room* LocalAllocator::Start(int map) {
    static std::minstd_rand pick(std::random_device{}());
    if (map < 0)
        map = static_cast<int>(pick() % 3);
    auto room = std::make_shared<Room>(io_, map, options_.seatsPerRoom);
    if (!room->Spawn(options_.roomServer, options_.args))
        return nullptr;
    ++started_;
    rooms_.push_back(room);
    Room* raw = room.get();
    // The callbacks take a raw pointer because a shared_ptr stored in the room's own ready_ and
    // ended_ would make the room keep itself alive.
    room->Watch([this, raw] { Ready(*raw); }, [this, raw] { Ended(*raw); });
    return raw;
}

void LocalAllocator::Ready(Room& room) {
    // Moved out first, so that an answer that leads to another Allocate cannot change the vector
    // being walked.
    std::vector<Pending> pending = std::move(room.pending());
    room.pending().clear();
    for (auto& p : pending)
        p.answer(room.Grant(), "");
}

void LocalAllocator::Ended(Room& room) {
    std::vector<Pending> pending = std::move(room.pending());
    room.pending().clear();
    for (auto& p : pending)
        p.answer(std::nullopt, "the room ended before it took players");
    rooms_.remove_if([&room](const std::shared_ptr<Room>& r) { return r.get() == &room; });
}
