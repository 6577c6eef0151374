#pragma once

#include <map>
#include <string>

#include "platform/core/Ref.h"

class RectTransform;
class Transform;
class World;

// The menu's own options: the settings button (beside the corner buttons) with its panel, and
// the robot difficulty box. Adds the slots "Settings", "Difficulty" and "SettingsPanel" (the
// panel's body) for the menu's layout table.
void BuildMenuOptions(World& world, Transform& canvas, std::map<std::string, Ref<RectTransform>>& slots);
