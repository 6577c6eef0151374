#pragma once

class SceneObject;
class World;

// Dresses a built vehicle template (kind 0 cannon, 1 tank, 2 man) by its Car's nodes: the body on
// the root, the barrel on `gun`, wheels on `wheels`, and for the man a figure whose limbs a
// SoldierPose moves from the Animator. Colliders, bodies and the nodes' places stay as they were;
// old looks are taken away. Accents show `team`'s colour until a copy learns its own team.
// Every copy of every template shares the same meshes and materials.
void AttachVehicleLooks(World& world, SceneObject& templateRoot, int kind, int team);
