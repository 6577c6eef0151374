#pragma once

#include <vector>

class SceneObject;
class World;

// Looks of the things that are not vehicles, shared by every copy.
namespace PropLooks {

// A shell template (kind 0 cannon shell, 1 bullet): a dark ball or a glowing tracer.
void AttachShellLooks(World& world, SceneObject& shellRoot, int type);
// An airdropped crate of 1.6 on a side.
void AttachCrateLooks(World& world, SceneObject& crateRoot);
// The airdrop plane, drawn larger than life so it shows from the ground.
void AttachPlaneLooks(World& world, SceneObject& planeRoot);
// Tree templates for the terrain's tree prototypes: a pine and a broadleaf.
std::vector<SceneObject*> BuildTreeTemplates(World& world);

}  // namespace PropLooks
