// Plays one battle without a window and prints the kill feed and the outcome. Exits 0 when a
// team reached the kill target, 1 at the time limit, 2 on bad arguments and 3 with
// --check-ground when a living vehicle was ever below ground. With --repeat N it plays the battle
// N times: the feed and outcome are the first play's, the speed is over all of them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BattleSim.h"

namespace {
constexpr const char* kUsage =
    "usage: battle-sim [--players N] [--robot-kinds 0,1,2] [--seed S] [--time-limit SECONDS] "
    "[--autopilot KIND] [--check-ground] [--robot-difficulty easy|normal|hard] [--map 0|1|2] [--repeat N]\n"
    "exit status: 0 a team reached the kill target, 1 the time limit ended the battle, "
    "2 bad arguments, 3 a vehicle was below ground (--check-ground)\n";

void PrintOutcome(const BattleOutcome& o, BattleSim& sim, const SimOptions& options) {
    std::printf("game time: %.2f s\n", o.gameTime);
    std::printf("kills: team 0 %d, team 1 %d\n", o.kills[0], o.kills[1]);
    if (o.endedByTarget) {
        std::printf("outcome: team %d reached the kill target (%s)\n", o.isWin ? 0 : 1,
                    o.isWin ? "win" : "loss");
    } else {
        std::printf("outcome: time limit reached\n");
    }
    if (options.autopilot) {
        std::printf("player score: %d\n", o.score);
        const int kills = sim.feed().PlayerKills();
        const int deaths = sim.feed().PlayerDeaths();
        std::printf("player kills: %d, deaths: %d, kills per death: %.2f\n", kills, deaths,
                    deaths > 0 ? static_cast<double>(kills) / deaths : static_cast<double>(kills));
    }
    if (options.watchGround) {
        std::printf("vehicle-seconds below ground: %.2f\n", o.belowGroundSeconds);
        std::printf("most debris bodies at once: %d\n", o.mostDebris);
    }
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string error;
    auto options = ParseSimOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "battle-sim: %s\n", error.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The watch tests every body after every physics step: only when asked to.
    options->watchGround = options->checkGround;
    long frames = 0;
    double wallSeconds = 0.0;
    std::string firstFeed;
    int status = 0, differentPlay = 0;
    for (int play = 1; play <= options->repeat; ++play) {
        BattleSim sim(*options);
        std::string feed;
        sim.feed().onKill = [&feed, play](const KillRecord& k) {
            char line[256];
            std::snprintf(line, sizeof line, "%8.2f  %s (team %d) -> %s (team %d)  %s\n", k.time,
                          k.killer.c_str(), k.killerTeam, k.victim.c_str(), k.victimTeam,
                          k.type == 1 ? "direct hit" : "explosion");
            feed += line;
            if (play == 1) {
                std::fputs(line, stdout);
                std::fflush(stdout);
            }
        };
        const BattleOutcome o = sim.Run();
        frames += o.frames;
        wallSeconds += o.wallSeconds;
        if (play == 1) {
            PrintOutcome(o, sim, *options);
            firstFeed = feed;
            status = options->checkGround && o.belowGroundSeconds > 0.0 ? 3 : o.endedByTarget ? 0 : 1;
        } else if (feed != firstFeed && differentPlay == 0) {
            differentPlay = play;
        }
    }
    if (options->repeat > 1) {
        if (differentPlay)
            std::printf("plays: %d, play %d was a different battle\n", options->repeat, differentPlay);
        else
            std::printf("plays: %d, each the same battle\n", options->repeat);
    }
    std::printf("frames per wall-clock second: %.0f\n", wallSeconds > 0 ? frames / wallSeconds : 0.0);
    return status;
}
