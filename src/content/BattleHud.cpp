/*
 * Builds the battle's display under one screen canvas and returns a BattleHud of plain pointers
 * for other code to wire up; the click handlers are added elsewhere. The builders run in drawing
 * order, because later siblings lie over earlier ones. Elements made through Slot are also
 * collected by name in a map, which the ResponsiveLayout added at the end takes over and matches
 * with the table from BattleHudLayout::Build. Everything else is placed by anchors relative to its
 * parent.
 */
#include "content/BattleHud.h"
#include "content/BattleHudLayout.h"
#include "content/ResponsiveLayout.h"
#include "content/UiBuilder.h"

#include <map>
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
const glm::vec4 kFpsBacking{0.0f, 0.0f, 0.0f, 0.6f};
// Every HUD text wears a dark rim: white and team colours stay legible on snow and on sky.
const glm::vec4 kRim{0.0f, 0.0f, 0.0f, 0.85f};

// For texts that lie over the battle view. The death notice and the home question call UI::AddText
// directly and set no rim.
Text* HudText(RectTransform* r, const std::string& text, int fontSize, Text::Alignment alignment,
              glm::vec4 color) {
    Text* label = UI::AddText(r, text, fontSize, alignment, color);
    label->outline = kRim;
    return label;
}

using Slots = std::map<std::string, Ref<RectTransform>>;

// Every element here is placed by the battle's layout table (BattleHudLayout); the positions
// given at creation only matter until the first layout.
RectTransform* Slot(World& world, const std::string& name, Transform& parent, Slots& slots) {
    // The name is the key into the layout table, so it must be spelled as in
    // BattleHudLayout::Build. A repeated name would replace the earlier element in the map, and
    // the layout would no longer reach that one.
    RectTransform* r = UI::Element(world, name, parent, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    slots[name] = r;
    return r;
}

void BuildTopBar(World& world, Transform& canvas, BattleHud& hud, Slots& slots) {
    hud.home = UI::AddButton(Slot(world, "home", canvas, slots), "ui_home", kWhite);

    RectTransform* frame = Slot(world, "health", canvas, slots);
    UI::AddImage(frame, "ui_bar_frame", kShade, false);
    RectTransform* fill = UI::Stretched(world, "health_fill", frame->transform());
    // The fill is 8 units smaller than the frame in each direction, which leaves 4 units of frame
    // visible on every side.
    fill->sizeDelta = {-8, -8};
    hud.health = UI::AddImage(fill, "ui_bar", kGreen, false);
    // Horizontal fill lets the bar shorten through fillAmount while its rectangle stays as it is.
    hud.health->fillMethod = Image::FillMethod::Horizontal;

    // The frame rate over a dark pill of its own, drawn first: small text reads on any ground.
    RectTransform* fps = Slot(world, "fps", canvas, slots);
    UI::AddImage(fps, "rounded", kFpsBacking, false);
    hud.fps = HudText(fps, "FPS:0", 34, Text::Alignment::MiddleCenter, kWhite);

    // The two team counts either side of a bar, over a shade that keeps them legible on snow.
    RectTransform* scores = Slot(world, "team_scores", canvas, slots);
    UI::AddImage(scores, "rounded", kShade, false);
    RectTransform* left = UI::Stretched(world, "team_score_1", scores->transform());
    left->SetAnchors({0, 0}, {0.5f, 1});
    // Each count takes half the shade less 24 units, shifted 12 outwards, so the gap opens at the
    // middle only. At a width of 280 the left count spans 0 to 116, the bar 136 to 144 and the
    // right count 164 to 280.
    left->sizeDelta = {-24, 0};
    left->anchoredPosition = {-12, 0};
    // Object names count from 1 and the fields from 0: team_score_1 is team0Score.
    hud.team0Score = HudText(left, "0", 64, Text::Alignment::MiddleRight, kGreen);
    UI::AddImage(UI::Element(world, "team_score_bar", scores->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                             {8, 56}),
                 "", kWhite, false);
    RectTransform* right = UI::Stretched(world, "team_score_2", scores->transform());
    right->SetAnchors({0.5f, 0}, {1, 1});
    right->sizeDelta = {-24, 0};
    right->anchoredPosition = {12, 0};
    hud.team1Score = HudText(right, "0", 64, Text::Alignment::MiddleLeft, kRed);

    hud.score =
        HudText(Slot(world, "score", canvas, slots), "SCORE:0", 36, Text::Alignment::MiddleLeft, kWhite);
}

void BuildKillFeed(World& world, Transform& canvas, BattleHud& hud, Slots& slots) {
    RectTransform* feed = Slot(world, "count_lines", canvas, slots);
    hud.killFeed = &feed->gameObject();
    // The row templates wait far above the screen's top edge; their copies take their slots below.
    const char* icons[] = {"feed_shell", "feed_blast"};
    // The kind runs from 1 because the row names do, count_line_1 and count_line_2; the icon array
    // starts at 0, hence kind - 1 below.
    for (int kind = 1; kind <= 2; ++kind) {
        RectTransform* row = UI::Element(world, "count_line_" + std::to_string(kind), feed->transform(),
                                         {0.5f, 1}, {0.5f, 1}, {0, 4000}, {480, 40});
        UI::AddImage(row, "", kShade, false);
        // Names share the row either side of the kind's icon, whatever the row's width.
        RectTransform* killer = UI::Stretched(world, "killer", row->transform());
        killer->SetAnchors({0, 0}, {0.5f, 1});
        // In a row 480 wide, the killer's name spans 8 to 214, the icon 222 to 258 and the
        // victim's name 266 to 472. That keeps 8 units at the ends and around the icon; a change
        // to the icon's size needs new values in both names.
        killer->sizeDelta = {-34, 0};
        killer->anchoredPosition = {-9, 0};
        HudText(killer, "", 28, Text::Alignment::MiddleRight, kWhite);
        UI::AddImage(
            UI::Element(world, "kind", row->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {36, 36}),
            icons[kind - 1], kWhite, false);
        RectTransform* victim = UI::Stretched(world, "victim", row->transform());
        victim->SetAnchors({0.5f, 0}, {1, 1});
        victim->sizeDelta = {-34, 0};
        victim->anchoredPosition = {9, 0};
        HudText(victim, "", 28, Text::Alignment::MiddleLeft, kWhite);
    }
}

void BuildControls(World& world, Transform& canvas, BattleHud& hud, Slots& slots) {
    RectTransform* stick = Slot(world, "joystick", canvas, slots);
    UI::AddImage(stick, "ui_joystick", kWhite);
    hud.joystick = stick->gameObject().AddComponent<Joystick>();
    // The knob is a child of the stick, so it moves along when the layout moves the joystick, and
    // it is drawn over the base.
    RectTransform* knob =
        UI::Element(world, "handle", stick->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {170, 170});
    UI::AddImage(knob, "ui_joystick_handle", kWhite, false);
    hud.joystick->handle = knob;

    RectTransform* fire = Slot(world, "fire", canvas, slots);
    hud.fire = UI::AddButton(fire, "ui_fire", kWhite);
    UI::AddImage(
        UI::Element(world, "icon", fire->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {170, 170}),
        "ui_fire_icon", kWhite, false);
    // This has to stay the third image of the fire button, after the button's own and the icon,
    // because BattleHud promises that position. It repeats the button's sprite so the shade covers
    // exactly the same shape.
    Image* cooldown =
        UI::AddImage(UI::Stretched(world, "cooldown", fire->transform()), "ui_fire", kShade, false);
    cooldown->fillMethod = Image::FillMethod::Radial;
    // An empty fill draws nothing, so the button starts without a cooldown shade.
    cooldown->fillAmount = 0.0f;
    fire->gameObject().AddComponent<ButtonExtension>();

    RectTransform* slider = Slot(world, "power", canvas, slots);
    UI::AddImage(slider, "ui_slider", kShade);
    hud.power = slider->gameObject().AddComponent<Slider>();
    RectTransform* fill = UI::Stretched(world, "fill", slider->transform());
    UI::AddImage(fill, "ui_slider_fill", {1, 0.75f, 0.2f, 1}, false);
    // Created after the fill, so the handle is drawn on top of it.
    RectTransform* handle =
        UI::Element(world, "handle", slider->transform(), {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 96});
    UI::AddImage(handle, "ui_slider_handle", kWhite, false);
    hud.power->fillRect = fill;
    hud.power->handleRect = handle;
    // A cannon starts with power 20 of at most 30.
    hud.power->SetValueWithoutNotify(20.0f / 30.0f);
    // The slider starts hidden, unlike the joystick and the fire button; hud.power still points to
    // it.
    slider->gameObject().SetActive(false);
}

void BuildCrosshairs(World& world, Transform& canvas, BattleHud& hud) {
    // This layer is what puts each mark two levels below the canvas, as BattleHud states. Marks
    // created straight under the canvas would break that rule.
    RectTransform* layer = UI::Stretched(world, "crosshairs", canvas);
    for (int kind = 0; kind < 3; ++kind) {
        const std::string name = "crosshair_" + std::to_string(kind);
        RectTransform* mark =
            UI::Element(world, name, layer->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
        // The sprite's name comes from the object's: crosshair_1 shows ui_crosshair_1.
        UI::AddImage(mark, "ui_" + name, kWhite, false);
        mark->gameObject().SetActive(false);
        // Pushed in loop order, so the position in the vector is the vehicle kind.
        hud.crosshairs.push_back(&mark->transform());
    }
}

void BuildChoicePanel(World& world, Transform& canvas, BattleHud& hud, Slots& slots) {
    RectTransform* panel = UI::Stretched(world, "choose_car", canvas);
    UI::AddImage(panel, "", kPanel);
    hud.choicePanel = &panel->gameObject();
    // The order fixes the kind numbers: 0 cannon, 1 tank, 2 man. BattleScene passes the same index
    // to JoinMatch, so reordering the names here would make a card start the wrong vehicle.
    const char* kinds[] = {"cannon", "tank", "man"};
    for (int kind = 0; kind < 3; ++kind) {
        const std::string name = std::string("choose_") + kinds[kind];
        // The cards are children of the panel, so hiding the panel hides them too, yet the layout
        // table still places each one by name.
        RectTransform* r = Slot(world, name, panel->transform(), slots);
        hud.choose[static_cast<std::size_t>(kind)] = UI::AddButton(r, "ui_card", kWhite);
        RectTransform* picture =
            UI::Element(world, "picture", r->transform(), {0, 0}, {0, 0}, {0, 0}, {300, 300});
        // All three pictures are objects named "picture", so the map needs the card's name in
        // front: choose_tank.picture, as the layout table spells it.
        slots[name + ".picture"] = picture;
        UI::AddImage(picture, std::string("ui_kind_") + kinds[kind], kWhite, false);
    }
}

// Made without Slot, so these anchors hold until BattleScene enters the box in the layout's
// elements as "death_notice".
void BuildDeathNotice(World& world, Transform& canvas, BattleHud& hud) {
    // High in the middle, below the banner, so the wreck stays in sight.
    RectTransform* box =
        UI::Element(world, "death_notice", canvas, {0.5f, 1}, {0.5f, 1}, {0, -230}, {820, 250});
    UI::AddImage(box, "ui_card", kPanel, false);
    UI::AddText(UI::Element(world, "title", box->transform(), {0.5f, 1}, {0.5f, 1}, {0, -20}, {780, 80}),
                "你被击毁了", 60, Text::Alignment::MiddleCenter, kWhite);
    // This text and the countdown start empty; BattleScene hands both to the DeathNotice
    // component.
    hud.killer = UI::AddText(
        UI::Element(world, "killer", box->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {780, 70}), "",
        48, Text::Alignment::MiddleCenter, kWhite);
    hud.rebirthCountdown = UI::AddText(
        UI::Element(world, "countdown", box->transform(), {0.5f, 0}, {0.5f, 0}, {0, 20}, {780, 60}), "", 40,
        Text::Alignment::MiddleCenter, kWhite);
    hud.deathNotice = &box->gameObject();
    hud.deathNotice->SetActive(false);
}

// Over everything else, the vehicle choice panel included: home works while it is shown.
void BuildHomeConfirm(World& world, Transform& canvas, BattleHud& hud) {
    // This lifts home above the choice panel. The shade is created afterwards and so lies above
    // home; in the reverse order the button would stick out over its own question.
    hud.home->transform().SetAsLastSibling();
    RectTransform* shade = UI::Stretched(world, "home_confirm", canvas);
    UI::AddImage(shade, "", kShade);
    RectTransform* box =
        UI::Element(world, "box", shade->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 360});
    UI::AddImage(box, "ui_card", UI::kSolidPanel, false);
    UI::AddText(UI::Element(world, "question", box->transform(), {0.5f, 1}, {0.5f, 1}, {0, -30}, {700, 100}),
                "离开战斗？", 60, Text::Alignment::MiddleCenter, kWhite);
    // The two buttons are 300 wide and sit 170 either side of the middle, which leaves a gap of 40
    // between them.
    hud.leave = UI::AddLabelledButton(
        world, UI::Element(world, "leave", box->transform(), {0.5f, 0}, {0.5f, 0}, {-170, 40}, {300, 120}),
        "离开", 52, {0.7f, 0.25f, 0.2f, 1});
    hud.stay = UI::AddLabelledButton(
        world, UI::Element(world, "stay", box->transform(), {0.5f, 0}, {0.5f, 0}, {170, 40}, {300, 120}),
        "留下", 52, {0.2f, 0.62f, 0.28f, 1});
    hud.homeConfirm = &shade->gameObject();
    hud.homeConfirm->SetActive(false);
}

}  // namespace

BattleHud BuildBattleHud(World& world) {
    BattleHud hud;
    RectTransform* canvas = UiBuilder::ScreenCanvas(world, "Canvas");
    Transform& t = canvas->transform();
    Slots slots;
    // Under the texts, so a crosshair never hides a score.
    BuildCrosshairs(world, t, hud);
    // Must run before BuildHomeConfirm, which moves the home button created here.
    BuildTopBar(world, t, hud, slots);
    BuildKillFeed(world, t, hud, slots);
    BuildControls(world, t, hud, slots);
    // Last, so it lies over the controls while it is shown.
    BuildChoicePanel(world, t, hud, slots);
    BuildDeathNotice(world, t, hud);
    BuildHomeConfirm(world, t, hud);
    auto* layout = canvas->gameObject().AddComponent<ResponsiveLayout>();
    layout->table = BattleHudLayout::Build;
    // The map is moved, so slots must not be used after this line; later additions go through the
    // component's elements.
    layout->elements = std::move(slots);
    // The feed is 480 wide at most and narrower on small screens, so its rows must take their
    // width from it.
    layout->rowsFollowWidth = {"count_lines"};
    // Replaces the 100 by 100 placeholders from Slot before the caller sees the display.
    layout->Apply();
    return hud;
}
