// A room of 20 vehicles served over loopback to four headless players for a whole battle of
// 60 game seconds, all on one io_context: what every player sees is what the server ran.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "BotFleet.h"
#include "RoomServer.h"

namespace {

using namespace std::chrono_literals;

// Hooks record what the server did at each tick, a timer compares the players' views with that
// record during the battle, and the logs of both sides are compared after it. Server, players and
// timer share one thread, so the record needs no lock.
TEST(LoopbackRoom, PlayersSeeTheServersVehiclesKillsScoresAndResult) {
    boost::asio::io_context io{1};
    RoomServer::Options options;
    options.address = "127.0.0.1";
    options.room.sim.players = 20;
    options.room.sim.seed = 7;
    options.room.sim.timeLimit = 60.0f;
    RoomServer server(io, options);
    server.log = [](const std::string&) {};

    // The server's own state at every tick, and every event it sent.
    std::map<std::uint32_t, std::map<std::uint16_t, glm::vec3>> truth;
    // Set before Start so that no tick goes unrecorded. Positions are kept by tick and then by
    // seat, because players look at past ticks.
    server.afterFrame = [&](std::uint32_t tick) {
        auto& at = truth[tick];
        for (const net::VehicleState& v : server.room().BuildSnapshot(0).vehicles)
            at[v.seatId] = v.position;
    };
    std::vector<std::pair<std::uint32_t, net::KillRow>> serverKills;
    std::array<std::uint16_t, 2> serverTeamKills{0, 0};
    server.onEvents = [&](const net::Events& events) {
        for (const net::Event& e : events.list) {
            if (const auto* row = std::get_if<net::KillRow>(&e))
                serverKills.emplace_back(events.tick, *row);
            // Each later message replaces the totals, so the last one sent is what the players
            // must end with.
            if (const auto* scores = std::get_if<net::Scores>(&e))
                serverTeamKills = scores->teamKills;
        }
    };
    const std::uint16_t port = server.Start();

    BotFleet::Options fleetOptions;
    fleetOptions.url = {"127.0.0.1", std::to_string(port), "/"};
    fleetOptions.players = 4;
    fleetOptions.seconds = 90.0;  // the battle's end comes first
    BotFleet fleet(io, fleetOptions);

    // Every few milliseconds each player's view at its own view tick, against the server's state
    // at that tick.
    double worst = 0.0;
    long compared = 0;
    boost::asio::steady_timer sampler(io);
    // Each run arms the timer again from its own handler. It stops once the battle is over, so no
    // further views are compared after that.
    std::function<void()> sample = [&] {
        sampler.expires_after(4ms);
        sampler.async_wait([&](const boost::system::error_code& ec) {
            if (ec || server.Over())
                return;
            for (const auto& bot : fleet.bots()) {
                const auto& view = bot->session().view();
                if (view.Empty())
                    continue;
                // A view's tick has a fraction, but the record holds whole ticks only. A view at
                // 120.7 is therefore asked again for tick 120, and both sides describe the same
                // moment.
                const double tick = std::floor(view.ViewTickAt(net::ClientSession::Now()));
                auto at = truth.find(static_cast<std::uint32_t>(tick));
                if (tick < 0 || at == truth.end())
                    continue;
                for (const net::VehicleState& v : view.At(tick)) {
                    auto real = at->second.find(v.seatId);
                    if (real == at->second.end())
                        continue;
                    worst = std::max(worst, static_cast<double>(glm::distance(real->second, v.position)));
                    ++compared;
                }
            }
            sample();
        });
    };
    sample();

    const auto until = std::chrono::steady_clock::now() + 100s;
    // Both ends are awaited, since the players still have to receive the result after the server's
    // battle is over.
    while (!(server.Finished() && fleet.Done()) && std::chrono::steady_clock::now() < until)
        io.run_for(50ms);
    ASSERT_TRUE(server.Finished());
    ASSERT_TRUE(fleet.Done());

    // Guards against passing with hardly anything compared, as the loops above skip empty views
    // and unknown ticks or seats.
    EXPECT_GT(compared, 20000);
    EXPECT_LT(worst, 0.5) << "over " << compared << " vehicle views";
    const net::BattleEnd result = server.room().Result();
    EXPECT_EQ(result.reason, net::EndReason::TimeLimit);
    for (const auto& bot : fleet.bots()) {
        const net::ClientSession& s = bot->session();
        ASSERT_TRUE(s.welcome());
        ASSERT_TRUE(s.result()) << s.endReason();
        EXPECT_EQ(*s.result(), result);
        EXPECT_EQ(s.teamKills(), serverTeamKills);
        std::vector<std::pair<std::uint32_t, net::KillRow>> seen, sent;
        for (const auto& logged : s.events()) {
            if (const auto* row = std::get_if<net::KillRow>(&logged.event))
                seen.emplace_back(logged.tick, *row);
        }
        for (const auto& k : serverKills) {
            // A player knows nothing of kills before it joined. If its welcome names tick 40, a
            // kill at 40 is left out and one at 41 must be in its log, in the same order.
            if (k.first > s.welcome()->serverTick)
                sent.push_back(k);
        }
        EXPECT_EQ(seen, sent);
        EXPECT_GT(s.snapshotCount(), 1000);
    }
    // Without a kill, the comparison above would only match empty lists.
    EXPECT_GT(serverKills.size(), 0u);
    EXPECT_EQ(server.unexpectedDisconnects(), 0);
}

}  // namespace
