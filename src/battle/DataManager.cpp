/*
 * Reads and raises the high score in the integer store, where an absent entry counts as 0, and
 * takes the robot difficulty from the settings on waking.
 */
#include "battle/DataManager.h"

#include "battle/Settings.h"
#include "platform/core/IntStore.h"

namespace {
constexpr const char* kScoreKey = "score";
}

void DataManager::Awake() {
    Claim(this);
    robotDifficulty = static_cast<int>(Settings::RobotDifficulty());
}

int DataManager::GetMaxScore() const {
    return IntStore::Default().GetInt(kScoreKey, 0);
}

void DataManager::SetMaxScore(int score) {
    if (score > GetMaxScore())
        IntStore::Default().RaiseInt(kScoreKey, score);  // another running copy may have stored more
}
