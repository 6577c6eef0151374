// The matchmaker with rooms of its local allocator and players of net-bot, all real programs on
// loopback: players arriving over time are seated in rooms of at most their seat count, answered
// quickly, none lost, every room shut down; a room killed mid-battle has its players in other
// rooms within 10 s.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "ChildProcess.h"

namespace {

using namespace std::chrono_literals;

struct Totals {
    int players = 0, placed = 0, lost = 0, soon = 0, rooms = 0, most = 0;
    double p95 = 0.0;
};

bool ReadTotals(const std::string& out, Totals& t) {
    const auto at = out.rfind("\nplayers ");
    return at != std::string::npos &&
           std::sscanf(out.c_str() + at + 1,
                       "players %d, placed %d, lost %d, answered within 2 s %d, ticket p95 %lf ms, rooms %d, "
                       "most players in one room %d",
                       &t.players, &t.placed, &t.lost, &t.soon, &t.p95, &t.rooms, &t.most) == 7;
}

// A matchmaker whose rooms have `seats` seats and battles of `roomSeconds`.
ChildProcess Matchmaker(int seats, int maxRooms, int roomSeconds) {
    return ChildProcess(MATCHMAKER_PATH,
                        {"--port", "0", "--room-server", ROOM_SERVER_PATH, "--seats", std::to_string(seats),
                         "--max-rooms", std::to_string(maxRooms), "--room-arg", "--players", "--room-arg",
                         "20", "--room-arg", "--time-limit", "--room-arg", std::to_string(roomSeconds)});
}

int Count(const std::string& text, const std::regex& line) {
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator()));
}

TEST(MatchmakerLoadTest, PlayersArrivingOverTimeAreSeatedQuicklyInRoomsThatNeverOverfill) {
    ChildProcess matchmaker = Matchmaker(10, 4, 20);
    const auto listening = matchmaker.WaitForLine("listening on ", 20s);
    ASSERT_TRUE(listening) << matchmaker.err();
    const std::string url = "http://127.0.0.1:" + listening->substr(13);
    ChildProcess bots(NET_BOT_PATH,
                      {"--matchmaker", url, "--players", "40", "--arrive-seconds", "15", "--seconds", "30"});
    const auto status = bots.Wait(90s);
    ASSERT_TRUE(status) << bots.out();
    Totals t;
    ASSERT_TRUE(ReadTotals(bots.out(), t)) << bots.out();
    std::printf(
        "40 players: placed %d, lost %d, answered within 2 s %d, p95 %.0f ms, %d rooms, at most %d in one\n",
        t.placed, t.lost, t.soon, t.p95, t.rooms, t.most);
    EXPECT_EQ(*status, 0) << bots.out();
    EXPECT_EQ(t.placed, 40);
    EXPECT_EQ(t.lost, 0);
    EXPECT_GE(t.soon, 38) << "95 % of tickets answered within 2 s";
    EXPECT_LE(t.most, 10) << "no room takes more people than its seats";
    EXPECT_GE(t.rooms, 4);

    // The rooms' battles run out and the rooms end; the matchmaker stops cleanly after them.
    matchmaker.WaitForLine("no such line", 15s);
    const int started = Count(matchmaker.out(), std::regex("room local-[0-9]+ started"));
    const int ended = Count(matchmaker.out(), std::regex("room local-[0-9]+ ended"));
    matchmaker.Signal(SIGTERM);
    EXPECT_EQ(matchmaker.Wait(20s), std::optional<int>(0)) << matchmaker.err();
    EXPECT_GE(started, 4);
    EXPECT_EQ(ended, started) << matchmaker.out();
}

TEST(MatchmakerLoadTest, ARoomKilledMidBattleHasItsPlayersInAnotherRoomWithinTenSeconds) {
    ChildProcess matchmaker = Matchmaker(5, 4, 60);
    const auto listening = matchmaker.WaitForLine("listening on ", 20s);
    ASSERT_TRUE(listening) << matchmaker.err();
    const std::string url = "http://127.0.0.1:" + listening->substr(13);
    ChildProcess bots(NET_BOT_PATH, {"--matchmaker", url, "--players", "10", "--seconds", "25"});
    const auto first = matchmaker.WaitForLine("room local-", 20s);
    ASSERT_TRUE(first) << matchmaker.out();
    // Both rooms filled and playing a few seconds, then one dies without a word.
    matchmaker.WaitForLine("no such line", 6s);
    const int pid = std::stoi(first->substr(first->find('-') + 1));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    const auto status = bots.Wait(60s);
    ASSERT_TRUE(status) << bots.out();
    Totals t;
    ASSERT_TRUE(ReadTotals(bots.out(), t)) << bots.out();
    EXPECT_EQ(t.lost, 0) << bots.out();
    const std::regex rematched("rematches 1 \\(longest ([0-9]+) ms\\)");
    int moved = 0;
    for (auto it = std::sregex_iterator(bots.out().begin(), bots.out().end(), rematched);
         it != std::sregex_iterator(); ++it, ++moved)
        EXPECT_LE(std::stoi((*it)[1]), 10000) << it->str();
    EXPECT_EQ(moved, 5) << "the killed room's five players, each seated again\n" << bots.out();
    matchmaker.Signal(SIGTERM);
    EXPECT_EQ(matchmaker.Wait(20s), std::optional<int>(0)) << matchmaker.err();
}

}  // namespace
