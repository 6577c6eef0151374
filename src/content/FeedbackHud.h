#pragma once

class Transform;
class World;

// Marks a player reads at a glance: hit marker and damage mark in the middle, the cannon's
// dotted trajectory, the arrow towards the nearest enemy out of view.
void BuildFeedbackHud(World& world, Transform& canvas);
