/*
 * Simulates players who reach their rooms through a matchmaker and measures how long that takes. A
 * fixed-rate tick moves each player along: wait for the arrival time, ask for a ticket, drive the
 * bot once seated, and ask again if the room is lost before a battle result. Ticket answers arrive
 * between ticks through a callback that finds its player by index and creates the bot. The times
 * kept in each player are seconds since the start, while the reported durations are milliseconds.
 */
#include "MatchmadeFleet.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "BotFleet.h"

namespace {
// The summary line in Report spells this out as "within 2 s", so the two change together.
constexpr double kAnsweredSoonMs = 2000.0;
}  // namespace

MatchmadeFleet::MatchmadeFleet(boost::asio::io_context& io, const Options& options)
    : io_(io),
      options_(options),
      loop_(io, std::chrono::nanoseconds(1'000'000'000 / BotFleet::kInputsPerSecond),
            [this] { return Tick(); }) {
    players_.resize(static_cast<std::size_t>(options.players));
    // Arrivals are spread evenly with the first at 0 and the last at arriveSeconds: 5 players over
    // 10 s come at 0, 2.5, 5, 7.5 and 10. A single player is handled apart, as the divisor would
    // be 0.
    for (std::size_t i = 0; i < players_.size(); ++i)
        players_[i].arrivesAt = options.players > 1
                                    ? options.arriveSeconds * static_cast<double>(i) / (options.players - 1)
                                    : 0.0;
    startedAt_ = net::ClientSession::Now();
    loop_.Start();
}

double MatchmadeFleet::Now() const {
    return net::ClientSession::Now() - startedAt_;
}

bool MatchmadeFleet::Tick() {
    const double now = Now();
    if (now >= options_.seconds) {
        Finish();
        return false;
    }
    for (std::size_t i = 0; i < players_.size(); ++i) {
        Player& p = players_[i];
        if (p.battleOver || now < p.arrivesAt)
            continue;
        if (!p.bot) {
            // The asking flag keeps a player to one open ticket, since this branch is reached on
            // each tick until a seat comes.
            if (!p.asking)
                Ask(i);
            continue;
        }
        p.bot->Drive();
        const net::ClientSession& s = p.bot->session();
        // Measured from the latest ticket and noticed on a tick, so it is only as fine as the tick
        // period.
        if (!p.firstJoinMs && s.welcome())
            p.firstJoinMs = (now - p.askedAt) * 1000.0;
        if (s.state() != net::ClientSession::State::Ended)
            continue;
        // A result means the battle was played to its end, so this player is finished and its bot
        // is kept.
        if (s.result()) {
            p.battleOver = true;
            continue;
        }
        // The room went away before its battle ended: back to the matchmaker.
        p.lastWhy = s.endReason();
        // Without a bot the next tick falls into the asking branch above, which opens the new
        // ticket.
        p.bot.reset();
        p.lostAt = now;
        ++p.rematches;
    }
    return true;
}

void MatchmadeFleet::Ask(std::size_t index) {
    Player& p = players_[index];
    p.asking = true;
    p.askedAt = Now();
    const std::string name = options_.namePrefix + "_" + std::to_string(index + 1);
    p.ticket = std::make_shared<TicketClient>(io_, options_.host, options_.port, name, options_.map);
    // Captures the index and looks the player up again when the answer comes.
    p.ticket->Start([this, index](std::optional<TicketClient::Seat> seat, const std::string& why) {
        Player& p = players_[index];
        p.asking = false;
        // Drops only the fleet's reference: the request handler that is calling this holds its
        // own, so the client outlives the callback.
        p.ticket.reset();
        // An answer that comes after the run has ended must not create a new bot, as nobody would
        // drive it or make it leave.
        if (done_)
            return;
        if (!seat) {
            // Told to wait no longer (expired, or a restarted matchmaker): ask again next tick.
            p.lastWhy = why;
            return;
        }
        Seated(index, *seat);
    });
}

void MatchmadeFleet::Seated(std::size_t index, const TicketClient::Seat& seat) {
    Player& p = players_[index];
    const double ms = (Now() - p.askedAt) * 1000.0;
    if (!p.firstAnswerMs)
        p.firstAnswerMs = ms;
    // Counted from the loss of the room and not from the ticket, so refused tickets in between are
    // included.
    if (p.lostAt >= 0.0)
        p.longestRematchMs = std::max(p.longestRematchMs, (Now() - p.lostAt) * 1000.0);
    p.lostAt = -1.0;
    const auto url = net::ParseWsUrl(seat.room);
    if (!url) {
        p.lastWhy = "the matchmaker gave no room address: " + seat.room;
        return;
    }
    net::Hello hello;
    hello.name = options_.namePrefix + "_" + std::to_string(index + 1);
    hello.token = seat.token;
    p.rooms.push_back(seat.room);
    p.bot = std::make_unique<NetBot>(io_, *url, hello, static_cast<int>(index % 3));
}

void MatchmadeFleet::Finish() {
    if (done_)
        return;
    done_ = true;
    loop_.Stop();
    for (Player& p : players_)
        if (p.bot)
            p.bot->Leave();
    if (onDone)
        onDone();
}

// A player still waiting for a first answer when the run ends counts as lost, as does one whose
// arrival time was never reached. One whose bot is still playing does not.
int MatchmadeFleet::Lost() const {
    return static_cast<int>(std::count_if(players_.begin(), players_.end(), [](const Player& p) {
        return !p.firstAnswerMs || (!p.battleOver && !p.bot);
    }));
}

void MatchmadeFleet::Report(std::FILE* out) const {
    std::vector<double> answers, joins;
    std::map<std::string, int> perRoom;
    int placed = 0, soon = 0;
    for (std::size_t i = 0; i < players_.size(); ++i) {
        const Player& p = players_[i];
        std::string rooms;
        for (const std::string& r : p.rooms) {
            rooms += (rooms.empty() ? "" : ",") + r;
            ++perRoom[r];
        }
        std::fprintf(out, "player %zu: answered %.0f ms, rooms %s, rematches %d (longest %.0f ms), %s%s\n",
                     i + 1, p.firstAnswerMs.value_or(-1.0), rooms.empty() ? "-" : rooms.c_str(), p.rematches,
                     p.longestRematchMs,
                     p.battleOver ? "battle over"
                     : p.bot      ? "playing"
                                  : "no seat",
                     p.lastWhy.empty() ? "" : (": " + p.lastWhy).c_str());
        if (p.firstAnswerMs) {
            ++placed;
            answers.push_back(*p.firstAnswerMs);
            soon += *p.firstAnswerMs <= kAnsweredSoonMs ? 1 : 0;
        }
        if (p.firstJoinMs)
            joins.push_back(*p.firstJoinMs);
    }
    // Takes a copy because it sorts. The index is rounded down: 40 values give 38, the second
    // largest, and 10 values give 9, the largest.
    auto p95 = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * 95 / 100)];
    };
    int most = 0;
    for (const auto& [room, n] : perRoom)
        most = std::max(most, n);
    std::fprintf(out,
                 "players %zu, placed %d, lost %d, answered within 2 s %d, ticket p95 %.0f ms, rooms %zu, "
                 "most players in one room %d, ticket to join p95 %.0f ms\n",
                 players_.size(), placed, Lost(), soon, p95(answers), perRoom.size(), most, p95(joins));
}
