#pragma once

#include <glm/glm.hpp>

#include "content/ScreenLayout.h"

// The result screen's layout table: the card centred in the free area under the banner, its
// two buttons side by side along its bottom. Slots: Card, Title, Score, KillNum, Stats, Home,
// Restart.
namespace ResultLayout {
LayoutTable Build(glm::vec2 canvas, Rect covered);
}  // namespace ResultLayout
