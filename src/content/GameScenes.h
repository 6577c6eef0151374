#pragma once

class World;

// Scene indices of the game.
namespace GameScenes {
inline constexpr int Menu = 0;
inline constexpr int Battle = 1;
inline constexpr int Result = 2;

// Registers the builders of every scene with the world.
void RegisterAll(World& world);
}  // namespace GameScenes
