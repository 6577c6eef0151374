#include "widgets/PlayerVehicle.h"

#include "battle/PlayerManager.h"
#include "platform/core/World.h"
#include "vehicles/Player.h"

// With a spawner its answer is returned as it is, without falling back to a search.
Player* PlayerVehicle(World& world) {
    if (PlayerManager::instance)
        return PlayerManager::instance->CurrentPlayer();
    return world.FindObjectOfType<Player>();
}
