#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class Game;

// The result screen: win or loss, the personal score, the high score, and the ways on.
class GameOver : public Cloneable<GameOver> {
public:
    Ref<Text> title;
    Ref<Text> score;
    Ref<Text> killnum;
    // The player's kills, deaths and the battle's length.
    Ref<Text> stats;

    void BackHome();
    void ReStart();

    void Start() override;

private:
    void ShowOutcome(const Game& game);
    void CountData();
    void Leave(int scene);
};
