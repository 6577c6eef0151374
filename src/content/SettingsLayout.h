#pragma once

#include "content/ScreenLayout.h"

// The settings panel's place on a screen (slot "SettingsPanel") and its option rows inside it
// ("SettingsPanel.row0" … in the order the panel builds them): two columns of five where the
// screen is wide enough, else one column of ten. The menu's and the battle's tables share it.
namespace SettingsLayout {

constexpr int kRows = 10;

void Place(const ScreenLayout& layout, LayoutTable& table);

}  // namespace SettingsLayout
