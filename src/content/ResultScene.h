#pragma once

class World;

// Scene 2: the result of a battle, with the ways back to the menu or into the next battle.
namespace ResultScene {
void Build(World& world);
}
