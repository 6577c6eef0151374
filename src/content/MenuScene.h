#pragma once

class World;

// Scene 0: the menu, where the services that live for the whole run are created.
namespace MenuScene {
void Build(World& world);
}
