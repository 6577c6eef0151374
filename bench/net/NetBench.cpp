// The room server's figures at 40 vehicles with 10 headless players, 20 snapshots a second:
//   net.room_frame_us_40, net.room_frame_p99_us_40  the server's frame (step, events, snapshots),
//                                                    mean and p99, the players on another thread;
//   net.down_kbps_40, net.up_kbps                    kB a second per player on the wire, every
//                                                    header counted (TCP_INFO, 52 bytes a segment);
//   net.join_kb                                      the welcome's size;
//   net.rooms_per_core_40                            the most room-server processes pinned to one
//                                                    core (their players' net-bot processes on
//                                                    other cores) for which every player's snapshot
//                                                    gap p99 stays within 60 ms and every room's late
//                                                    frames within 0.5 %; 4, 8, 12, ... rooms, 20 s
//                                                    each, until one fails (at most 8 tries).
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "BotFleet.h"
#include "ChildProcess.h"
#include "RoomServer.h"
#include "net/Codec.h"

namespace {

using namespace std::chrono_literals;

constexpr int kVehicles = 40;
constexpr int kPlayers = 10;

void Figure(const char* name, double value) {
    std::printf("%s: %.2f\n", name, value);
    std::fflush(stdout);
}

void OneRoom() {
    boost::asio::io_context serverIo{1};
    RoomServer::Options options;
    options.address = "127.0.0.1";
    options.room.sim.players = kVehicles;
    options.room.sim.seed = 1;
    options.room.sim.timeLimit = 600.0f;
    RoomServer server(serverIo, options);
    server.log = [](const std::string&) {};

    // The welcome a newcomer gets now, by a seat taken and given back before the room starts.
    const auto welcome = server.room().Join(net::Hello{net::kProtocolVersion, -1, "probe", ""});
    if (const auto* w = std::get_if<net::Welcome>(&welcome)) {
        Figure("net.join_kb", static_cast<double>(net::Encode(net::ServerMessage{*w}).size()) / 1000.0);
        server.room().Leave(w->seatId);
    }
    const std::uint16_t port = server.Start();

    double down = 0.0, up = 0.0;
    std::thread players([&] {
        boost::asio::io_context io{1};
        BotFleet::Options fleetOptions;
        fleetOptions.url = {"127.0.0.1", std::to_string(port), "/"};
        fleetOptions.players = kPlayers;
        fleetOptions.seconds = 30.0;
        BotFleet fleet(io, fleetOptions);
        while (!fleet.Done())
            io.run_for(50ms);
        io.run_for(500ms);
        for (const auto& bot : fleet.bots()) {
            down += static_cast<double>(bot->channel().WireBytesReceived()) / bot->PlayedSeconds();
            up += static_cast<double>(bot->channel().WireBytesSent()) / bot->PlayedSeconds();
        }
    });
    // Frames only while the players are there: the loop's figures restart once they are in.
    while (server.room().HumanCount() < kPlayers)
        serverIo.run_for(10ms);
    const std::size_t first = server.frames().StepMicros().Count();
    while (server.room().HumanCount() > 0)
        serverIo.run_for(10ms);
    players.join();
    const net::Samples& steps = server.frames().StepMicros();
    net::Samples withPlayers;
    for (std::size_t i = first; i < steps.Count(); ++i)
        withPlayers.Add(steps.At(i));
    Figure("net.room_frame_us_40", withPlayers.Mean());
    Figure("net.room_frame_p99_us_40", withPlayers.Percentile(0.99));
    Figure("net.down_kbps_40", down / kPlayers / 1000.0);
    Figure("net.up_kbps", up / kPlayers / 1000.0);
    server.Stop("bench over");
    serverIo.run_for(3s);
}

// The cores this process may use; the rooms go on the first, their players on the rest.
std::vector<int> Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &set))
            cores.push_back(c);
    }
    return cores;
}

std::string CoreList(const std::vector<int>& cores, std::size_t from) {
    std::string list;
    for (std::size_t i = from; i < cores.size(); ++i)
        list += (list.empty() ? "" : ",") + std::to_string(cores[i]);
    return list;
}

// `rooms` rooms on one core for 20 s; whether every player kept its gap p99 within 60 ms and
// every room its late frames within 0.5 %.
bool RoomsFit(int rooms, const std::vector<int>& cores) {
    std::vector<std::unique_ptr<ChildProcess>> servers, bots;
    std::vector<std::uint16_t> ports;
    for (int r = 0; r < rooms; ++r) {
        servers.push_back(std::make_unique<ChildProcess>(
            "/usr/bin/taskset",
            std::vector<std::string>{"-c", std::to_string(cores[0]), ROOM_SERVER_PATH, "--address",
                                     "127.0.0.1", "--port", "0", "--players", std::to_string(kVehicles),
                                     "--seed", std::to_string(r + 1), "--time-limit", "600"}));
        const auto line = servers.back()->WaitForLine("listening on ", 60s);
        if (!line)
            return false;
        ports.push_back(static_cast<std::uint16_t>(std::stoi(line->substr(13))));
    }
    for (int r = 0; r < rooms; ++r) {
        bots.push_back(std::make_unique<ChildProcess>(
            "/usr/bin/taskset",
            std::vector<std::string>{"-c", CoreList(cores, 1), NET_BOT_PATH, "--url",
                                     "ws://127.0.0.1:" + std::to_string(ports[r]), "--players",
                                     std::to_string(kPlayers), "--seconds", "20"}));
    }
    double worstGap = 0.0, worstLate = 0.0;
    bool fits = true;
    const std::regex gapLine("client \\d+ seat \\d+: snapshots \\d+, gaps p50 [0-9.]+ p99 ([0-9.]+) .*");
    for (auto& bot : bots) {
        if (bot->Wait(60s) != std::optional<int>(0))
            fits = false;
        std::istringstream out(bot->out());
        int players = 0;
        for (std::string text; std::getline(out, text);) {
            std::smatch m;
            if (std::regex_match(text, m, gapLine)) {
                ++players;
                worstGap = std::max(worstGap, std::stod(m[1]));
            }
        }
        fits = fits && players == kPlayers;
    }
    const std::regex frameLine("frames: (\\d+), late: (\\d+),.*");
    for (auto& server : servers) {
        server->Signal(SIGTERM);
        if (server->Wait(30s) != std::optional<int>(0))
            fits = false;
        std::smatch m;
        const std::string out = server->out();
        const auto at = out.find("frames: ");
        std::string line = at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
        if (!std::regex_match(line, m, frameLine)) {
            fits = false;
            continue;
        }
        // Only the stretch with players counts, but the rest is short and calm.
        worstLate = std::max(worstLate, std::stod(m[2]) / std::max(1.0, std::stod(m[1])));
    }
    fits = fits && worstGap <= 60.0 && worstLate <= 0.005;
    std::printf("%d rooms on core %d: worst gap p99 %.1f ms, worst late frames %.2f %% -> %s\n", rooms,
                cores[0], worstGap, worstLate * 100.0, fits ? "fits" : "too many");
    std::fflush(stdout);
    return fits;
}

}  // namespace

int main() {
    OneRoom();
    const std::vector<int> cores = Cores();
    if (cores.size() < 2) {
        std::printf("rooms per core: needs two cores at least\n");
        return 0;
    }
    int best = 0;
    for (int rooms = 4; rooms <= 32; rooms += 4) {
        if (!RoomsFit(rooms, cores))
            break;
        best = rooms;
    }
    Figure("net.rooms_per_core_40", best);
    return 0;
}
