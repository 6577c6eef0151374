#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

// Carries the menu's choices into the battle and owns the stored high score.
class DataManager : public Cloneable<DataManager>, public Singleton<DataManager> {
public:
    int mode = 0;
    int mapNum = 0;
    int playerNum = 20;
    std::vector<int> robotCanTypes{0, 1, 2};
    // 0 easy, 1 normal, 2 hard: the stored choice from start-up on; the menu changes both.
    int robotDifficulty = 1;

    int GetMaxScore() const;
    // Stores `score` only when it beats the stored one.
    void SetMaxScore(int score);

    void Awake() override;
};
