#include "content/SettingsLayout.h"

#include <algorithm>
#include <string>

namespace SettingsLayout {
namespace {

constexpr float kRowWidth = 780.0f;
constexpr float kRowHeight = 100.0f;
constexpr float kPitch = 120.0f;
constexpr float kSide = 60.0f;
constexpr float kColumnGap = 40.0f;
// The heading above the first row, a margin below the last.
constexpr float kTop = 150.0f;
constexpr float kBottom = 30.0f;

glm::vec2 BodySize(int columns) {
    const int perColumn = kRows / columns;
    return {2.0f * kSide + columns * kRowWidth + (columns - 1) * kColumnGap,
            kTop + kBottom + kRowHeight + (perColumn - 1) * kPitch};
}

}  // namespace

void Place(const ScreenLayout& layout, LayoutTable& table) {
    const int columns = layout.FreeArea().width >= BodySize(2).x ? 2 : 1;
    const Rect body = layout.Centred(BodySize(columns));
    table.push_back({"SettingsPanel", body});
    const int perColumn = kRows / columns;
    // Rows close up on a body shorter than asked for, down to touching.
    const float pitch =
        std::clamp((body.height - kTop - kBottom - kRowHeight) / (perColumn - 1), kRowHeight, kPitch);
    for (int i = 0; i < kRows; ++i) {
        const int column = i / perColumn, row = i % perColumn;
        const float top = body.max().y - kTop - row * pitch;
        table.push_back(
            {"SettingsPanel.row" + std::to_string(i),
             {body.x + kSide + column * (kRowWidth + kColumnGap), top - kRowHeight, kRowWidth, kRowHeight}});
    }
}

}  // namespace SettingsLayout
