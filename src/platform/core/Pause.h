#pragma once

// Scaled time stands still while anything holds it: the player's pause, a window or page that
// lost the player's attention, a full-screen advert. Each holder releases only its own hold, so
// an advert closing during the player's pause does not start the battle again.
class World;

class Pause {
public:
    enum class Reason { Player = 1, Focus = 2, Advert = 4 };

    static void Hold(Reason reason);
    static void Release(Reason reason);
    // In that world, which need not be the current one (a component going with its world).
    static void Release(World& world, Reason reason);
    static bool IsHeld();
    static bool IsHeld(Reason reason);
    // Scaled time runs again whatever held it (a new scene after leaving a paused battle).
    static void ReleaseAll();
};
