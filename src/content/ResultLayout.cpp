/*
 * Computes the result card and its contents from the screen size and covered area, holding no
 * state. Heights scale down with a short card and widths follow its width.
 */
#include "content/ResultLayout.h"

#include <algorithm>

namespace ResultLayout {

LayoutTable Build(glm::vec2 canvas, Rect covered) {
    const ScreenLayout layout(canvas, covered);
    const Rect card = layout.Centred({1100, 720});
    const float inner = card.width - 80.0f;
    const float x = card.x + 40.0f;
    // Heights shrink with the card on a short screen: title, score, line, buttons from the top.
    const float k = std::min(1.0f, card.height / 720.0f);
    const float top = card.max().y;
    // A card 1100 wide gives 490, capped to 440; one 800 wide gives 340, keeping margins and
    // middle gap at 40.
    const float button = std::min(440.0f, (card.width - 120.0f) * 0.5f);
    const float buttonHeight = 140.0f * k;
    // A Rect's y is its bottom edge, so each line subtracts offset and height from the top. At
    // full scale Stats ends 475 below the top and the buttons begin at 530.
    return {
        {"Card", card},
        {"Title", {x, top - 30.0f * k - 200.0f * k, inner, 200.0f * k}},
        {"Score", {x, top - 235.0f * k - 100.0f * k, inner, 100.0f * k}},
        {"KillNum", {x, top - 340.0f * k - 70.0f * k, inner, 70.0f * k}},
        {"Stats", {x, top - 415.0f * k - 60.0f * k, inner, 60.0f * k}},
        {"Home", {card.center().x - 20.0f - button, card.y + 50.0f * k, button, buttonHeight}},
        {"Restart", {card.center().x + 20.0f, card.y + 50.0f * k, button, buttonHeight}},
    };
}

}  // namespace ResultLayout
