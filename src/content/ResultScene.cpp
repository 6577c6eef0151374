#include "content/ResultScene.h"

#include "battle/GameOver.h"
#include "content/UiBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace ResultScene {

void Build(World& world) {
    using UI = UiBuilder;
    using Align = Text::Alignment;
    RectTransform* canvas = UI::ScreenCanvas(world, "ResultCanvas");
    Transform& root = canvas->transform();
    UI::AddImage(UI::Stretched(world, "Background", root), "menu_background", {0.55f, 0.55f, 0.6f, 1}, false);
    RectTransform* card = UI::Element(world, "Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1100, 720});
    UI::AddImage(card, "ui_card", UI::kPanel);

    auto* over = world.CreateObject("GameOver")->AddComponent<GameOver>();
    Transform& c = card->transform();
    over->title = UI::AddText(UI::Element(world, "Title", c, {0.5f, 1}, {0.5f, 1}, {0, -40}, {1000, 220}), "",
                              180, Align::MiddleCenter, UI::kWhite);
    over->score =
        UI::AddText(UI::Element(world, "Score", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {1000, 120}), "", 80,
                    Align::MiddleCenter, UI::kWhite);
    over->killnum =
        UI::AddText(UI::Element(world, "KillNum", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90}, {1000, 80}),
                    "再接再厉！", 48, Align::MiddleCenter, {0.96f, 0.72f, 0.2f, 1});

    RectTransform* home = UI::Element(world, "Home", c, {0.5f, 0}, {0.5f, 0}, {-250, 50}, {440, 140});
    UI::AddLabelledButton(world, home, "返回主页", 56, {0.35f, 0.37f, 0.4f, 1})
        ->onClick.AddListener(over, &GameOver::BackHome);
    RectTransform* again = UI::Element(world, "Restart", c, {0.5f, 0}, {0.5f, 0}, {250, 50}, {440, 140});
    UI::AddLabelledButton(world, again, "再来一局", 56, {0.2f, 0.62f, 0.28f, 1})
        ->onClick.AddListener(over, &GameOver::ReStart);
}

}  // namespace ResultScene
