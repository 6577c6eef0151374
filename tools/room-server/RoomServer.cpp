/*
 * Runs one battle for players on WebSocket connections. Each frame steps the room, broadcasts its
 * events to seated clients and sends snapshots on a fixed beat, with an extra one where a
 * vehicle's path bends. Incoming bytes are decoded, checked for order and passed to the Handle
 * overload for their type, which calls the room. A client's record lives from Opened until a
 * refusal, a leave, a fault, a lost connection or the end of the battle erases it. Frames,
 * messages and timers share these records without locks, so they must all run on one thread.
 */
#include "RoomServer.h"

#include <chrono>
#include <cstdio>

#include "InputRateLimit.h"
#include "net/Codec.h"
#include "net/Protocol.h"

namespace {

using Id = net::ServerTransport::ConnectionId;
// At 20 snapshots a second this is 120 / 20 = 6 frames; the integer division drops any remainder.
constexpr int kFramesPerSnapshot = 120 / net::kSnapshotsPerSecond;
// How long a stopping server waits for its players' connections to close.
constexpr auto kDrainTime = std::chrono::seconds(3);

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::shared_ptr<const std::vector<std::uint8_t>> Shared(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

}  // namespace

struct RoomServer::Client {
    Id id = 0;
    std::optional<std::uint16_t> seat;
    bool helloSeen = false;
    std::uint32_t lastSequence = 0;
    InputRateLimit inputs{net::kMaxInputsPerSecond};
    net::SnapshotEncoder snapshots;
    std::uint32_t lastAck = 0;
};

RoomServer::RoomServer(boost::asio::io_context& io, const Options& options)
    : options_(options),
      room_(options.room),
      transport_(io),
      frames_(io, std::chrono::nanoseconds(1'000'000'000 / 120), [this] { return Frame(); }),
      drainTimer_(io) {
    transport_.SetHandlers({[this](Id id) { Opened(id); },
                            [this](Id id, std::span<const std::uint8_t> m) { Received(id, m); },
                            [this](Id id, const std::string& why) { Closed(id, why); }});
    transport_.log = [this](const std::string& line) { Log(line); };
}

// Defined here, where Client is complete, because the map's unique_ptrs need the full type to
// delete it.
RoomServer::~RoomServer() = default;

std::uint16_t RoomServer::Start() {
    const std::uint16_t port = transport_.Listen(options_.address, options_.port);
    frames_.Start();
    return port;
}

bool RoomServer::Frame() {
    const bool going = room_.Step();
    std::vector<net::Event> events = room_.TakeEvents();
    // The result has to be the last event of the last frame. It is added only if the room didn't
    // already put it there, so players get it once.
    if (!going) {
        const bool told = !events.empty() && std::holds_alternative<net::BattleEnd>(events.back());
        if (!told)
            events.push_back(room_.Result());
    }
    // A message carries a bounded number of events; a frame with more sends several.
    for (std::size_t at = 0; at < events.size(); at += net::kMaxEventsPerMessage) {
        net::Events message;
        message.tick = room_.Tick();
        const std::size_t end = std::min(events.size(), at + net::kMaxEventsPerMessage);
        message.list.assign(events.begin() + static_cast<std::ptrdiff_t>(at),
                            events.begin() + static_cast<std::ptrdiff_t>(end));
        Broadcast(message);
        if (onEvents)
            onEvents(message);
    }
    net::Snapshot now = room_.BuildSnapshot(0);
    // The front of sinceSnapshot_ is where the line starts, and with no frame after it there is
    // nothing to test. When a later frame strays from the line to `now`, the newest stored frame
    // is sent and becomes the new front. If a regular snapshot is due as well, the extra one goes
    // first, which keeps the ticks in order.
    if (!sinceSnapshot_.empty() && !OnLines(now)) {
        SendExtraSnapshot(sinceSnapshot_.back());
        sinceSnapshot_.erase(sinceSnapshot_.begin(), sinceSnapshot_.end() - 1);
    }
    if (room_.Tick() % kFramesPerSnapshot == 0 || !going) {
        SendSnapshots();
        sinceSnapshot_.clear();
    }
    sinceSnapshot_.push_back(std::move(now));
    if (afterFrame)
        afterFrame(room_.Tick());
    // Finish empties the client table, so the last events and snapshot must be sent before it.
    if (!going)
        Finish("battle over");
    return going;
}

void RoomServer::Broadcast(const net::ServerMessage& message) {
    auto bytes = Shared(net::Encode(message));
    for (auto& [id, client] : clients_) {
        if (client->seat)
            transport_.Send(id, bytes);
    }
}

// Every player gets a separate encoding: the acknowledged input differs by seat, and the encoder
// works from what that player had before. Whatever it encodes must therefore be sent, in the same
// order.
void RoomServer::SendSnapshots() {
    for (auto& [id, client] : clients_) {
        if (!client->seat)
            continue;
        const net::Snapshot snapshot = room_.BuildSnapshot(*client->seat);
        client->lastAck = snapshot.ackSequence;
        transport_.Send(id, Shared(client->snapshots.Encode(snapshot)));
    }
}

// Holds each stored position against a point moving evenly from the front state to `now`. With the
// front at tick 120 and `now` at 124, the frame at 121 is compared with the point a quarter of the
// way, f = 1 / 4. A vehicle missing from the front state has no line and is skipped, as is a frame
// that lacks the vehicle.
bool RoomServer::OnLines(const net::Snapshot& now) const {
    const net::Snapshot& from = sinceSnapshot_.front();
    auto find = [](const net::Snapshot& s, std::uint16_t seat) -> const net::VehicleState* {
        for (const net::VehicleState& v : s.vehicles) {
            if (v.seatId == seat)
                return &v;
        }
        return nullptr;
    };
    for (const net::VehicleState& end : now.vehicles) {
        const net::VehicleState* start = find(from, end.seatId);
        if (!start)
            continue;
        const float span = static_cast<float>(now.tick - from.tick);
        for (std::size_t i = 1; i < sinceSnapshot_.size(); ++i) {
            const net::VehicleState* mid = find(sinceSnapshot_[i], end.seatId);
            const float f = static_cast<float>(sinceSnapshot_[i].tick - from.tick) / span;
            if (mid &&
                glm::distance(mid->position, glm::mix(start->position, end.position, f)) > kMaxLineError)
                return false;
        }
    }
    return true;
}

void RoomServer::SendExtraSnapshot(const net::Snapshot& state) {
    ++extraSnapshots_;
    for (auto& [id, client] : clients_) {
        if (!client->seat)
            continue;
        net::Snapshot mine = state;
        // The state was built for seat 0, so its acknowledgement is replaced by the one from this
        // player's last regular snapshot.
        mine.ackSequence = client->lastAck;
        transport_.Send(id, Shared(client->snapshots.Encode(mine)));
    }
}

void RoomServer::Opened(Id id) {
    // Finish has already cleared the table by now, so a late connection is turned away without a
    // record.
    if (over_)
        return transport_.Close(id, "battle over");
    auto client = std::make_unique<Client>();
    client->id = id;
    clients_.emplace(id, std::move(client));
}

void RoomServer::Received(Id id, std::span<const std::uint8_t> bytes) {
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    Client& client = *it->second;
    net::Decoded<net::ClientMessage> decoded = net::DecodeClient(bytes);
    if (!decoded)
        return Reject(client, std::string("malformed: ") + net::Name(decoded.error().kind) + ": " +
                                  decoded.error().text);
    const net::ClientMessage& message = decoded.value();
    // Past this check the handlers for other messages can read client.seat without testing it: the
    // first hello either fills the seat or, when refused, erases the client.
    if (!client.helloSeen && !std::holds_alternative<net::Hello>(message))
        return Reject(client, "out of order: a message before the hello");
    std::visit([this, &client](const auto& m) { Handle(client, m); }, message);
}

void RoomServer::Handle(Client& client, const net::Hello& hello) {
    if (client.helloSeen)
        return Reject(client, "out of order: a second hello");
    client.helloSeen = true;
    auto joined = room_.Join(hello);
    if (auto* refused = std::get_if<net::Refused>(&joined)) {
        transport_.Send(client.id, Shared(net::Encode(net::ServerMessage{*refused})));
        Log("connection " + std::to_string(client.id) + " refused: " + refused->reason);
        const Id id = client.id;
        transport_.Close(id, refused->reason);
        clients_.erase(id);
        return;
    }
    const net::Welcome& welcome = std::get<net::Welcome>(joined);
    client.seat = welcome.seatId;
    transport_.Send(client.id, Shared(net::Encode(net::ServerMessage{welcome})));
    Log("connection " + std::to_string(client.id) + " took seat " + std::to_string(welcome.seatId) + " as " +
        hello.name);
}

void RoomServer::Handle(Client& client, const net::ChooseKind& choose) {
    room_.Choose(*client.seat, choose.kind);
}

void RoomServer::Handle(Client& client, const net::Input& input) {
    if (!client.inputs.Allow(Seconds()))
        return Reject(client, "more than " + std::to_string(net::kMaxInputsPerSecond) + " inputs a second");
    // Sequences must rise, but gaps are fine: after 7, another 7 closes the connection and 9 is
    // accepted. The count starts at 0, so the first input needs at least 1.
    if (input.sequence <= client.lastSequence)
        return Reject(client, "out of order: input " + std::to_string(input.sequence) + " after " +
                                  std::to_string(client.lastSequence));
    client.lastSequence = input.sequence;
    room_.ApplyInput(*client.seat, input);
}

void RoomServer::Handle(Client& client, const net::Leave&) {
    const Id id = client.id;
    room_.Leave(*client.seat);
    Log("connection " + std::to_string(id) + " left seat " + std::to_string(*client.seat));
    transport_.Close(id, "left");
    clients_.erase(id);
}

// Frees the seat, if there is one, before the connection goes. Erasing destroys `client`, so the
// id is copied first and callers return straight away. Once the record is gone, a Closed for the
// same id does nothing.
void RoomServer::Reject(Client& client, const std::string& reason) {
    const Id id = client.id;
    Log("connection " + std::to_string(id) + " closed: " + reason);
    if (client.seat)
        room_.Leave(*client.seat);
    transport_.Close(id, reason);
    clients_.erase(id);
}

void RoomServer::Closed(Id id, const std::string& reason) {
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    Log("connection " + std::to_string(id) + " lost: " + reason);
    if (it->second->seat) {
        room_.Leave(*it->second->seat);
        ++unexpectedDisconnects_;
    }
    clients_.erase(it);
}

void RoomServer::Stop(const std::string& reason) {
    if (over_)
        return;
    frames_.Stop();
    Finish(reason);
}

void RoomServer::Finish(const std::string& reason) {
    over_ = true;
    transport_.StopAccepting();
    auto bye = Shared(net::Encode(net::ServerMessage{net::Bye{reason}}));
    for (auto& [id, client] : clients_) {
        transport_.Send(id, bye);
        transport_.Close(id, reason);
    }
    // With the records gone, connections that close from here on don't count as unexpected
    // disconnects.
    clients_.clear();
    const auto deadline = std::chrono::steady_clock::now() + kDrainTime;
    // Polls until every connection has closed, then says it is done.
    struct Drain {
        RoomServer* server;
        std::chrono::steady_clock::time_point deadline;
        void operator()(const boost::system::error_code& ec) const {
            // A cancelled wait arrives with an error, as when the timer is destroyed along with
            // the server, so `server` must not be touched before this check.
            if (ec)
                return;
            if (server->transport_.ConnectionCount() == 0 || std::chrono::steady_clock::now() >= deadline) {
                server->drained_ = true;
                if (server->onFinished)
                    server->onFinished();
                return;
            }
            server->drainTimer_.expires_after(std::chrono::milliseconds(10));
            server->drainTimer_.async_wait(*this);
        }
    };
    // Even a zero delay goes through the io_context, so onFinished runs after Finish has returned
    // and not inside it.
    drainTimer_.expires_after(std::chrono::milliseconds(0));
    drainTimer_.async_wait(Drain{this, deadline});
}

void RoomServer::Log(const std::string& line) const {
    if (log)
        log(line);
    else
        std::fprintf(stderr, "room-server: %s\n", line.c_str());
}
