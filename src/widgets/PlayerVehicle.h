#pragma once

class Player;
class World;

// The player's vehicle (alive or wrecked) for widgets that follow it every frame: the spawner's
// record when there is a spawner, since searching the world walks every component in it;
// otherwise the first found.
Player* PlayerVehicle(World& world);
