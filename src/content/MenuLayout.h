#pragma once

#include <glm/glm.hpp>

#include "content/ScreenLayout.h"

// The menu's layout table. The corner buttons (设置, 说明, 我的, 金币, 音效) take the top-right
// corner below the banner; the title and the two big buttons share a column; the settings box
// (车辆数量, 机器人类型) stands to their left on a wide screen and under them on a narrow one.
// Panels are centred in the free area and kept inside it. Slots:
//   Settings, Info, User, Coin, Sound, Title, Start, Multiplayer, Choices
//   MapPanel, InfoPanel, UserPanel, WaitPanel, SettingsPanel (panel bodies), Map0..Map2 (+ ".picture",
//   ".name")
namespace MenuLayout {
LayoutTable Build(glm::vec2 canvas, Rect covered);
}  // namespace MenuLayout
