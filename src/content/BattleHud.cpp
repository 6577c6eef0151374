#include "content/BattleHud.h"
#include "content/UiBuilder.h"

#include <string>

#include <glm/glm.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "widgets/ButtonExtension.h"

namespace {

const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kPanel{0.08f, 0.1f, 0.14f, 0.75f};

using UI = UiBuilder;
const glm::vec4 kWhite = UI::kWhite;
const glm::vec4 kShade = UI::kShade;

// The advertising banner takes the middle half of the screen's top 100 pixels: the top bar keeps
// to the corners and the scores and kill feed start below it.
constexpr float kBelowBanner = -170.0f;

void BuildTopBar(World& world, Transform& canvas, BattleHud& hud) {
    hud.home = UI::AddButton(UI::Element(world, "home", canvas, {0, 1}, {0, 1}, {40, -40}, {110, 110}),
                             "ui_home", kWhite);

    RectTransform* frame = UI::Element(world, "health", canvas, {0, 1}, {0, 1}, {170, -52}, {290, 44});
    UI::AddImage(frame, "ui_bar_frame", kShade, false);
    RectTransform* fill = UI::Stretched(world, "health_fill", frame->transform());
    fill->sizeDelta = {-8, -8};
    hud.health = UI::AddImage(fill, "ui_bar", kGreen, false);
    hud.health->fillMethod = Image::FillMethod::Horizontal;

    hud.fps = UI::AddText(UI::Element(world, "fps", canvas, {0, 1}, {0, 1}, {180, -108}, {300, 40}), "FPS:0",
                          28, Text::Alignment::MiddleLeft, kWhite);

    hud.team0Score = UI::AddText(
        UI::Element(world, "team_score_1", canvas, {0.5f, 1}, {1, 1}, {-40, kBelowBanner}, {200, 90}), "0",
        64, Text::Alignment::MiddleRight, kGreen);
    UI::AddImage(
        UI::Element(world, "team_score_bar", canvas, {0.5f, 1}, {0.5f, 1}, {0, kBelowBanner - 10}, {8, 70}),
        "", kWhite, false);
    hud.team1Score = UI::AddText(
        UI::Element(world, "team_score_2", canvas, {0.5f, 1}, {0, 1}, {40, kBelowBanner}, {200, 90}), "0", 64,
        Text::Alignment::MiddleLeft, kRed);
    hud.score = UI::AddText(
        UI::Element(world, "score", canvas, {0.5f, 1}, {0.5f, 1}, {0, kBelowBanner - 96}, {420, 50}),
        "SCORE:0", 36, Text::Alignment::MiddleCenter, kWhite);
}

void BuildKillFeed(World& world, Transform& canvas, BattleHud& hud) {
    RectTransform* feed =
        UI::Element(world, "count_lines", canvas, {1, 1}, {1, 1}, {-40, kBelowBanner}, {600, 40});
    hud.killFeed = &feed->gameObject();
    // The row templates wait above the screen's top edge; their copies take their slots below.
    const char* icons[] = {"feed_shell", "feed_blast"};
    for (int kind = 1; kind <= 2; ++kind) {
        RectTransform* row = UI::Element(world, "count_line_" + std::to_string(kind), feed->transform(),
                                         {0.5f, 1}, {0.5f, 1}, {0, 400}, {600, 40});
        UI::AddImage(row, "", kShade, false);
        UI::AddText(UI::Element(world, "killer", row->transform(), {0, 0.5f}, {0, 0.5f}, {10, 0}, {250, 40}),
                    "", 28, Text::Alignment::MiddleRight, kWhite);
        UI::AddImage(
            UI::Element(world, "kind", row->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {36, 36}),
            icons[kind - 1], kWhite, false);
        UI::AddText(UI::Element(world, "victim", row->transform(), {1, 0.5f}, {1, 0.5f}, {-10, 0}, {250, 40}),
                    "", 28, Text::Alignment::MiddleLeft, kWhite);
    }
}

void BuildControls(World& world, Transform& canvas, BattleHud& hud) {
    RectTransform* stick =
        UI::Element(world, "joystick", canvas, {0, 0}, {0.5f, 0.5f}, {280, 280}, {380, 380});
    UI::AddImage(stick, "ui_joystick", {1, 1, 1, 0.35f});
    hud.joystick = stick->gameObject().AddComponent<Joystick>();
    RectTransform* knob =
        UI::Element(world, "handle", stick->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {170, 170});
    UI::AddImage(knob, "ui_joystick_handle", {1, 1, 1, 0.8f}, false);
    hud.joystick->handle = knob;

    RectTransform* fire = UI::Element(world, "fire", canvas, {1, 0}, {0.5f, 0.5f}, {-250, 250}, {280, 280});
    hud.fire = UI::AddButton(fire, "ui_fire", kWhite);
    UI::AddImage(
        UI::Element(world, "icon", fire->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {170, 170}),
        "ui_fire_icon", kWhite, false);
    Image* cooldown =
        UI::AddImage(UI::Stretched(world, "cooldown", fire->transform()), "ui_fire", kShade, false);
    cooldown->fillMethod = Image::FillMethod::Radial;
    cooldown->fillAmount = 0.0f;
    fire->gameObject().AddComponent<ButtonExtension>();

    RectTransform* slider = UI::Element(world, "power", canvas, {1, 0}, {1, 0.5f}, {-430, 140}, {440, 72});
    UI::AddImage(slider, "ui_slider", kShade);
    hud.power = slider->gameObject().AddComponent<Slider>();
    RectTransform* fill = UI::Stretched(world, "fill", slider->transform());
    UI::AddImage(fill, "ui_slider_fill", {1, 0.75f, 0.2f, 1}, false);
    RectTransform* handle =
        UI::Element(world, "handle", slider->transform(), {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 96});
    UI::AddImage(handle, "ui_slider_handle", kWhite, false);
    hud.power->fillRect = fill;
    hud.power->handleRect = handle;
    // A cannon starts with power 20 of at most 30.
    hud.power->SetValueWithoutNotify(20.0f / 30.0f);
    slider->gameObject().SetActive(false);
}

void BuildCrosshairs(World& world, Transform& canvas, BattleHud& hud) {
    RectTransform* layer = UI::Stretched(world, "crosshairs", canvas);
    for (int kind = 0; kind < 3; ++kind) {
        const std::string name = "crosshair_" + std::to_string(kind);
        RectTransform* mark =
            UI::Element(world, name, layer->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
        UI::AddImage(mark, "ui_" + name, kWhite, false);
        mark->gameObject().SetActive(false);
        hud.crosshairs.push_back(&mark->transform());
    }
}

void BuildChoicePanel(World& world, Transform& canvas, BattleHud& hud) {
    RectTransform* panel = UI::Stretched(world, "choose_car", canvas);
    UI::AddImage(panel, "", kPanel);
    hud.choicePanel = &panel->gameObject();
    const char* kinds[] = {"cannon", "tank", "man"};
    for (int kind = 0; kind < 3; ++kind) {
        RectTransform* r = UI::Element(world, std::string("choose_") + kinds[kind], panel->transform(),
                                       {0.5f, 0.5f}, {0.5f, 0.5f}, {(kind - 1) * 460.0f, 0}, {380, 380});
        hud.choose[static_cast<std::size_t>(kind)] = UI::AddButton(r, "ui_card", kWhite);
        UI::AddImage(
            UI::Element(world, "picture", r->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}),
            std::string("ui_kind_") + kinds[kind], kWhite, false);
    }
}

}  // namespace

BattleHud BuildBattleHud(World& world) {
    BattleHud hud;
    Transform& t = UiBuilder::ScreenCanvas(world, "Canvas")->transform();
    BuildTopBar(world, t, hud);
    BuildKillFeed(world, t, hud);
    BuildControls(world, t, hud);
    BuildCrosshairs(world, t, hud);
    // Last, so it lies over the controls while it is shown.
    BuildChoicePanel(world, t, hud);
    return hud;
}
