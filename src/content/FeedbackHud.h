#pragma once

#include <vector>

class Transform;
class World;

// Marks a player reads at a glance: the hit marker in the middle, the damage ring round the
// shown one of `crosshairs`, the cannon's dotted trajectory, the arrow towards the nearest enemy
// out of view.
void BuildFeedbackHud(World& world, Transform& canvas, const std::vector<Transform*>& crosshairs);
