#pragma once

#include <vector>

class SceneObject;
class World;

// The object templates of every fighting vehicle and of the robots' floating label.
struct VehicleTemplates {
    // Index = vehicle kind (0 cannon, 1 tank, 2 man); on the "Player" layer, each with a
    // chase camera that is the main camera while the vehicle lives.
    std::vector<SceneObject*> player;
    // Robot templates of kind 0 (any number).
    std::vector<SceneObject*> cannons;
    // Robot templates of kind 1: index 0 for team 0, index 1 for team 1.
    std::vector<SceneObject*> tanks;
    // Robot templates of kind 2 (any number).
    std::vector<SceneObject*> mans;
    // The same vehicles driven by people online (NetPlayer), listed as the robots'.
    std::vector<SceneObject*> netCannons;
    std::vector<SceneObject*> netTanks;
    std::vector<SceneObject*> netMans;
    // The name-and-health label: child 0 holds the name Text, child 0 of child 1 the bar Image.
    SceneObject* canvasPrefab = nullptr;
};

// Builds every vehicle, shell, explosion and label template inside `world` (as templates:
// never stepped, only copied). A vehicle is one node per part a wreck throws off (hull or
// carriage, turret or shield, barrel, wheels) with an inactive muzzle point, and the player's
// chase camera as its last node; DressVehicleTemplates gives the parts their looks.
VehicleTemplates BuildVehicleTemplates(World& world);
