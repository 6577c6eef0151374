#pragma once

struct VehicleTemplates;
class World;

// Gives every vehicle template, and the shells they fire, their looks.
void DressVehicleTemplates(World& world, const VehicleTemplates& templates);
