#pragma once

#include <map>
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

class SettingsPanel;
class Transform;
class World;

// The options panel, hidden until opened, over everything else on `canvas` (menu or battle).
// Its body and rows join `slots` under the names SettingsLayout places.
SettingsPanel* BuildSettingsPanel(World& world, Transform& canvas,
                                  std::map<std::string, Ref<RectTransform>>& slots);
