#pragma once

class SceneObject;
class World;

// Dresses a built vehicle template (kind 0 cannon, 1 tank, 2 man) by its Car's nodes. A cannon's or
// tank's nodes draw their own parts, so a wreck throws off whole parts and no extra nodes: the
// hull or carriage on the root, the shield or turret on the gun's parent, the barrel on `gun`,
// the wheels on `wheels`. The man gets a figure whose limbs a SoldierPose moves from the Animator.
// Colliders, bodies and the nodes' places stay as they were. Accents show `team`'s colour until
// a copy learns its own team. Every copy of every template shares the same meshes and materials.
void AttachVehicleLooks(World& world, SceneObject& templateRoot, int kind, int team);
