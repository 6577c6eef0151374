/*
 * Builds the result screen: a backdrop, a card, and on the card the texts and two buttons that a
 * GameOver component works with. Elements are created with stand-by rectangles and collected by
 * name, then a ResponsiveLayout on the canvas places them from the ResultLayout table. The names
 * are therefore the link between this code and that table.
 */
#include "content/ResultScene.h"

#include <map>
#include <string>

#include "battle/GameOver.h"
#include "content/ResponsiveLayout.h"
#include "content/ResultLayout.h"
#include "content/UiBuilder.h"
#include "content/looks/Landscapes.h"
#include "platform/core/World.h"
#include "platform/ui/Backdrop.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace ResultScene {

void Build(World& world) {
    using UI = UiBuilder;
    using Align = Text::Alignment;
    RectTransform* canvas = UI::ScreenCanvas(world, "ResultCanvas");
    Transform& root = canvas->transform();
    auto* background = UI::Stretched(world, "Background", root)->gameObject().AddComponent<Backdrop>();
    background->raycastTarget = false;
    background->color = {0.55f, 0.55f, 0.6f, 1};
    Landscapes::Dress(*background, Landscapes::kMenu);
    RectTransform* card = UI::Element(world, "Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1100, 720});
    UI::AddImage(card, "ui_card", UI::kPanel);

    auto* over = world.CreateObject("GameOver")->AddComponent<GameOver>();
    Transform& c = card->transform();
    // Placed by the result screen's layout table (ResultLayout).
    std::map<std::string, Ref<RectTransform>> slots{{"Card", card}};
    // The zero position and 100 x 100 size last only until the layout is applied. A name used
    // twice would replace the earlier entry in the map and leave the earlier element unplaced.
    auto slot = [&](const char* name) {
        RectTransform* r = UI::Element(world, name, c, {0, 0}, {0, 0}, {0, 0}, {100, 100});
        slots[name] = r;
        return r;
    };
    over->title = UI::AddText(slot("Title"), "", 180, Align::MiddleCenter, UI::kWhite);
    over->score = UI::AddText(slot("Score"), "", 80, Align::MiddleCenter, UI::kWhite);
    over->killnum = UI::AddText(slot("KillNum"), "", 48, Align::MiddleCenter, {0.96f, 0.72f, 0.2f, 1});
    over->stats = UI::AddText(slot("Stats"), "", 40, Align::MiddleCenter, UI::kWhite);
    UI::AddLabelledButton(world, slot("Home"), "返回主页", 56, {0.35f, 0.37f, 0.4f, 1})
        ->onClick.AddListener(over, &GameOver::BackHome);
    UI::AddLabelledButton(world, slot("Restart"), "再来一局", 56, {0.2f, 0.62f, 0.28f, 1})
        ->onClick.AddListener(over, &GameOver::ReStart);
    auto* layout = canvas->gameObject().AddComponent<ResponsiveLayout>();
    layout->table = ResultLayout::Build;
    // Moved only after the last slot is made: the lambda writes to this map by reference, so a
    // later call would not reach the layout.
    layout->elements = std::move(slots);
    layout->Apply();
}

}  // namespace ResultScene
