#include "widgets/CoverClearance.h"

#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

bool CoverClearance::Meets(const RectTransform& mark) {
    return mark.ScreenRect().Overlaps(Screen::covered());
}

void CoverClearance::MoveBelow(RectTransform& mark) {
    if (!Meets(mark))
        return;
    const Canvas* canvas = mark.rootCanvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Pixels up to a pixel below the covered part's lower edge (rounding never leaves it a
    // hair's breadth under), in the canvas's units.
    const float over = mark.ScreenRect().max().y - Screen::covered().y + 1.0f;
    mark.anchoredPosition.y -= over / (scale > 0.0f ? scale : 1.0f);
}
