#pragma once

#include <string>

// One row of the kill feed: the names as shown, the seats behind them, the hit kind (1 direct
// hit, 2 explosion) and the two teams.
struct KillRow {
    std::string killer;
    std::string victim;
    int type = 0;
    int killerTeamId = 0;
    int bekilledTeamId = 0;
    int killerSeat = -1;
    int victimSeat = -1;
};
