#include "content/BattleHudLayout.h"

#include <algorithm>
#include <string>

#include "content/SettingsLayout.h"

namespace BattleHudLayout {
namespace {

using Side = ScreenLayout::Side;
constexpr float kM = ScreenLayout::kMargin;
constexpr float kGap = ScreenLayout::kGap;

// The kill feed's rows are 40 units apart; the first starts one step below the container's top.
constexpr float kFeedStep = 40.0f;

void ChoiceCards(const ScreenLayout& layout, LayoutTable& table) {
    const Rect free = layout.FreeArea();
    const float side = std::min({380.0f, (free.width - 2.0f * kGap * 2.0f) / 3.0f, free.height});
    const float step = side + std::min(80.0f, side * 0.2f);
    const glm::vec2 centre = free.center();
    const char* names[] = {"choose_cannon", "choose_tank", "choose_man"};
    for (int kind = 0; kind < 3; ++kind) {
        const Rect card{centre.x + (kind - 1) * step - side * 0.5f, centre.y - side * 0.5f, side, side};
        const float inset = side * 0.1f;
        table.push_back({names[kind], card});
        table.push_back({std::string(names[kind]) + ".picture",
                         {card.x + inset, card.y + inset, side - 2 * inset, side - 2 * inset}});
    }
}

}  // namespace

LayoutTable Build(glm::vec2 canvas, Rect covered) {
    ScreenLayout layout(canvas, covered);
    LayoutTable table;
    const float aimWidth = std::clamp(canvas.x * 0.36f, 320.0f, 760.0f);
    const float column = std::min(520.0f, (canvas.x - aimWidth) * 0.5f - kM - kGap);

    // Top-left: home and health bar side by side, then the frame rate and the scores. Beside
    // the banner when a shorter bar lets them fit there.
    const float besideLeft = layout.Beside(Side::Left);
    // The pause button closes the row where the column has room for it, else it heads the right
    // column.
    const float rowRoom = besideLeft >= 110.0f + kGap + 160.0f ? std::min(column, besideLeft) : column;
    const bool pauseInRow = rowRoom >= 2.0f * (110.0f + kGap) + 120.0f;
    const float buttons = (pauseInRow ? 2.0f : 1.0f) * (110.0f + kGap);
    const float healthWidth = std::clamp(rowRoom - buttons, 120.0f, 290.0f);
    const Rect top = layout.Stack(Side::Left, {buttons + healthWidth, 110.0f});
    table.push_back({"home", {top.x, top.y, 110.0f, 110.0f}});
    table.push_back({"health", {top.x + 110.0f + kGap, top.y + 33.0f, healthWidth, 44.0f}});
    table.push_back({"pause", pauseInRow
                                  ? Rect{top.x + 110.0f + kGap + healthWidth + kGap, top.y, 110.0f, 110.0f}
                                  : layout.Stack(Side::Right, {110.0f, 110.0f})});
    table.push_back({"fps", layout.Stack(Side::Left, {std::min(260.0f, column), 40.0f})});
    table.push_back({"team_scores", layout.Stack(Side::Left, {std::min(280.0f, column), 80.0f})});
    table.push_back({"score", layout.Stack(Side::Left, {std::min(320.0f, column), 50.0f})});

    // Top-right: the kill feed.
    table.push_back(
        {"count_lines", layout.Stack(Side::Right, {std::min(480.0f, column), kFeedStep * (kFeedRows + 1)})});

    // Bottom corners.
    const Rect stick{kM + 58.0f, kM + 58.0f, 380.0f, 380.0f};
    const Rect fire{canvas.x - kM - 78.0f - 280.0f, kM + 78.0f, 280.0f, 280.0f};
    table.push_back({"joystick", stick});
    table.push_back({"fire", fire});
    const float powerWidth = std::min(440.0f, canvas.x - 2.0f * kM);
    Rect power{fire.x - 2.0f * kGap - powerWidth, kM + 40.0f, powerWidth, 72.0f};
    if (power.x < stick.max().x + kGap)
        power = {canvas.x - kM - powerWidth, fire.max().y + kGap, powerWidth, 72.0f};
    table.push_back({"power", power});

    const float controlsTop = std::max({stick.max().y, fire.max().y, power.max().y}) + kGap;
    table.push_back({"aim", {(canvas.x - aimWidth) * 0.5f, controlsTop, aimWidth, canvas.y - controlsTop}});

    ChoiceCards(layout, table);

    // Panels and the death notice below the banner, their headings in sight.
    table.push_back({"pause_panel", layout.Centred({700, 640})});
    SettingsLayout::Place(layout, table);
    table.push_back({"home_confirm", layout.Centred({760, 360})});
    table.push_back(
        {"death_notice", layout.Clear({canvas.x * 0.5f - 410.0f, canvas.y - 230.0f - 250.0f, 820, 250})});
    return table;
}

}  // namespace BattleHudLayout
