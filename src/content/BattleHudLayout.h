#pragma once

#include <glm/glm.hpp>

#include "content/ScreenLayout.h"

// The battle screen's layout table. The aim area ("aim") is the middle strip where the
// crosshair travels: the health bar, frame rate and scores stack in the top-left column, the
// kill feed in the top-right one, both outside that strip and clear of the banner; the joystick,
// the fire button and the power slider hold the bottom corners. The vehicle choice cards sit
// in the free area's middle. Slots:
//   home, health, pause, fps, team_scores, score     top-left column, in this order
//   count_lines                                      top-right column (kill feed, 6 rows)
//   joystick, fire, power                            bottom corners (power beside or over fire)
//   aim                                              the crosshair's strip, above the controls
//   choose_cannon, choose_tank, choose_man (+ ".picture")   the choice panel's cards
// A new element takes a slot in a column (ScreenLayout::Stack) or in a free part of the screen,
// and the layout test checks it against every other slot at every screen size.
namespace BattleHudLayout {
// Rows the kill feed keeps room for.
constexpr int kFeedRows = 6;
LayoutTable Build(glm::vec2 canvas, Rect covered);
}  // namespace BattleHudLayout
