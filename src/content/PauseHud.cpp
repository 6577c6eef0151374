/*
 * Builds the pause button and its panel and binds them to a PauseMenu component, which is
 * returned. The component sits on an object of its own, outside the panel, so it keeps working
 * while the panel is hidden. Its references to the home button, the confirmation and the settings
 * panel are set before any button is bound to it.
 */
#include "content/PauseHud.h"

#include "content/UiBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "widgets/PauseMenu.h"
#include "widgets/SettingsPanel.h"

namespace {

using UI = UiBuilder;

const glm::vec4 kRed{0.7f, 0.22f, 0.2f, 1};

}  // namespace

PauseMenu* BuildPauseHud(World& world, Transform& canvas, Button* home, SceneObject* homeConfirm,
                         SettingsPanel* settings) {
    auto* pause = world.CreateObject("PauseMenu")->AddComponent<PauseMenu>();
    pause->home = home;
    pause->homeConfirm = homeConfirm;
    pause->settings = settings;

    RectTransform* button = UI::Element(world, "pause", canvas, {1, 1}, {1, 1}, {-40, -40}, {110, 110});
    UI::AddButton(button, "rounded", {0, 0, 0, 0.45f})->onClick.AddListener(pause, &PauseMenu::Open);
    // Two bars, drawn as plain shapes: the font has no pause sign.
    for (float x : {-16.0f, 16.0f})
        UI::AddImage(
            UI::Element(world, "bar", button->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {18, 56}), "",
            UI::kWhite, false);

    // Created after the pause button, so the open panel covers it.
    RectTransform* shade = UI::Stretched(world, "PausePanel", canvas);
    UI::AddImage(shade, "", UI::kShade);
    RectTransform* body =
        UI::Element(world, "Body", shade->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 640});
    UI::AddImage(body, "rounded", UI::kSolidPanel);
    UI::AddText(UI::Element(world, "Heading", body->transform(), {0.5f, 1}, {0.5f, 1}, {0, -20}, {600, 100}),
                "暂停", 60, Text::Alignment::MiddleCenter, UI::kGold);
    struct Entry {
        const char* name;
        const char* caption;
        glm::vec4 color;
        void (PauseMenu::*action)();
    };
    // Entries appear from top to bottom in this order, each bound to its PauseMenu method.
    const Entry entries[] = {{"Resume", "继续游戏", UI::kGreenButton, &PauseMenu::Resume},
                             {"Settings", "设置", UI::kSteel, &PauseMenu::OpenSettings},
                             {"Leave", "返回主页", kRed, &PauseMenu::Leave}};
    // Offsets run -150, -300, -450 from the body's top. With buttons 120 high the last ends at 570
    // of 640; a fourth would not fit.
    float y = -150.0f;
    for (const Entry& e : entries) {
        RectTransform* r =
            UI::Element(world, e.name, body->transform(), {0.5f, 1}, {0.5f, 1}, {0, y}, {520, 120});
        UI::AddLabelledButton(world, r, e.caption, 52, e.color)->onClick.AddListener(pause, e.action);
        y -= 150.0f;
    }
    // The shade is stored as the panel, so heading and buttons show and hide with it. It is still
    // active here; this function does not hide it.
    pause->panel = &shade->gameObject();
    return pause;
}
