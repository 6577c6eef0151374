#include "content/MenuLayout.h"

#include <algorithm>
#include <string>

#include "content/SettingsLayout.h"

namespace MenuLayout {
namespace {

constexpr float kM = ScreenLayout::kMargin;
constexpr float kGap = ScreenLayout::kGap;

const glm::vec2 kChoices{620, 560};
const glm::vec2 kBigButton{560, 150};
const glm::vec2 kTitle{640, 160};

void MapTiles(const Rect& body, LayoutTable& table) {
    // Under the heading; in a row when three tiles of a useful size fit across, else in a column.
    const Rect area{body.x + 40.0f, body.y + 40.0f, body.width - 80.0f, body.height - 180.0f};
    const bool row = area.width >= 3.0f * 260.0f + 2.0f * 40.0f;
    const float nameHeight = 80.0f;
    float width = row ? std::min(400.0f, (area.width - 80.0f) / 3.0f) : std::min(400.0f, area.width);
    // A picture is 16:9 over its name.
    float height = width * 9.0f / 16.0f + nameHeight + 24.0f;
    const float across = row ? area.height : (area.height - 2.0f * kGap) / 3.0f;
    if (height > across) {
        height = across;
        width = std::min(width, (height - nameHeight - 24.0f) * 16.0f / 9.0f);
    }
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 c =
            row ? glm::vec2(area.center().x + (i - 1) * (width + 40.0f), area.center().y)
                : glm::vec2(area.center().x, area.max().y - height * 0.5f - i * (height + kGap));
        const Rect tile{c.x - width * 0.5f, c.y - height * 0.5f, width, height};
        const std::string name = "Map" + std::to_string(i);
        table.push_back({name, tile});
        const float pw = width - 24.0f;
        table.push_back({name + ".picture",
                         {tile.x + 12.0f, tile.max().y - 12.0f - pw * 9.0f / 16.0f, pw, pw * 9.0f / 16.0f}});
        table.push_back({name + ".name", {tile.x + 12.0f, tile.y + 8.0f, pw, nameHeight}});
    }
}

}  // namespace

LayoutTable Build(glm::vec2 canvas, Rect covered) {
    ScreenLayout layout(canvas, covered);
    LayoutTable table;

    // Five corner buttons in a row at the top right, narrower when the screen is.
    const float buttonWidth = std::min(170.0f, (canvas.x - 2.0f * kM - 4.0f * kGap) / 5.0f);
    const Rect row = layout.Stack(ScreenLayout::Side::Right, {5.0f * buttonWidth + 4.0f * kGap, 110.0f});
    const char* corner[] = {"Settings", "Info", "User", "Coin", "Sound"};
    for (int i = 0; i < 5; ++i)
        table.push_back({corner[i], {row.x + i * (buttonWidth + kGap), row.y, buttonWidth, row.height}});

    // The settings box stands left of the main column when both fit across.
    const bool wide = canvas.x >= 2.0f * kM + kChoices.x + 2.0f * kGap + kBigButton.x;
    Rect choices{kM, 0, kChoices.x, kChoices.y};
    float columnLeft = kM;
    if (wide) {
        choices = layout.Clear({kM, canvas.y - kM - kChoices.y, kChoices.x, kChoices.y});
        columnLeft = choices.max().x + 2.0f * kGap;
    }
    const float columnRight = canvas.x - kM;
    auto centred = [&](glm::vec2 size) {
        const float cx = std::clamp(canvas.x * 0.5f, columnLeft + size.x * 0.5f, columnRight - size.x * 0.5f);
        return cx - size.x * 0.5f;
    };

    // Title under the banner, and under the corner buttons where it would meet them.
    const glm::vec2 titleSize{std::min(kTitle.x, canvas.x - 2.0f * kM), kTitle.y};
    Rect title = layout.Clear({centred(titleSize), canvas.y - kM - titleSize.y, titleSize.x, titleSize.y});
    if (ScreenLayout::Overlap(title, row))
        title.y = row.y - kGap - title.height;
    table.push_back({"Title", title});

    const glm::vec2 big{std::min(kBigButton.x, canvas.x - 2.0f * kM), kBigButton.y};
    const float blockHeight = 2.0f * big.y + 2.0f * kGap;
    const float below = wide ? kM : kM + kChoices.y + 2.0f * kGap;
    // The two buttons sit in the middle of what is left under the title.
    float blockTop = title.y - 2.0f * kGap;
    blockTop = std::min(blockTop, below + blockHeight + (blockTop - below - blockHeight) * 0.5f);
    const Rect start{centred(big), blockTop - big.y, big.x, big.y};
    const Rect multi{start.x, start.y - 2.0f * kGap - big.y, big.x, big.y};
    table.push_back({"Start", start});
    table.push_back({"Multiplayer", multi});

    if (wide) {
        // Centred beside the column in the height under the banner.
        const float top = std::min(choices.max().y, layout.FreeTop());
        choices.y = std::max(kM, kM + (top - kM - choices.height) * 0.5f);
    } else {
        choices = {(canvas.x - kChoices.x) * 0.5f, multi.y - 2.0f * kGap - kChoices.y, kChoices.x,
                   kChoices.y};
    }
    table.push_back({"Choices", choices});

    // A narrow screen stacks the map tiles, so their panel grows tall instead of wide.
    const bool narrow = layout.FreeArea().width < 3.0f * 260.0f + 160.0f;
    const Rect map = layout.Centred({1500, narrow ? 1500 : 640});
    table.push_back({"MapPanel", map});
    MapTiles(map, table);
    table.push_back({"InfoPanel", layout.Centred({1300, 720})});
    table.push_back({"UserPanel", layout.Centred({1000, 520})});
    table.push_back({"WaitPanel", layout.Centred({1100, 520})});
    SettingsLayout::Place(layout, table);
    return table;
}

}  // namespace MenuLayout
