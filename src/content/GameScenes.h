#pragma once

#include "content/BattleScene.h"

class World;

// Scene indices of the game.
namespace GameScenes {
inline constexpr int Menu = 0;
inline constexpr int Battle = 1;
inline constexpr int Result = 2;

// Registers the builders of every scene with the world; every battle is built with `battle`.
void RegisterAll(World& world, const BattleScene::Options& battle = {});
}  // namespace GameScenes
