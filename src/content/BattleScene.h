#pragma once

#include <optional>

class World;

// Scene 1: the battle. Match controller, spawner, terrain tile, overview camera, kill boundary,
// vehicle templates and the on-screen display.
namespace BattleScene {

struct Options {
    // Unset, the ground is drawn from the clock as in the game; set, it is repeatable.
    std::optional<int> terrainSeed;
};

void Build(World& world);
void Build(World& world, const Options& options);

}  // namespace BattleScene
