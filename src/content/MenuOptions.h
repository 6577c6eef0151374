#pragma once

#include <map>
#include <string>

#include "platform/core/Ref.h"

class RectTransform;
class Transform;
class World;

// The menu's settings button (beside the corner buttons) with its panel, where the robot
// difficulty is chosen too. Adds the slots "Settings" and "SettingsPanel" (the panel's body) for
// the menu's layout table.
void BuildMenuOptions(World& world, Transform& canvas, std::map<std::string, Ref<RectTransform>>& slots);
