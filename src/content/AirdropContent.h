#pragma once

class SceneObject;
class World;

// The airdrop plane over the battleground and the crates it drops.
namespace AirdropContent {
// A crate template: a box that falls under physics and carries a Gift.
SceneObject* BuildCrateTemplate(World& world);
// The plane, circling at a height above the hills with crates to drop.
SceneObject* BuildPlane(World& world);
}  // namespace AirdropContent
