/*
 * Assembles the menu scene: backdrop, services, the Begin controller, then the visible controls
 * and the hidden panels. The control and panel builders create elements, bind clicks to Begin and
 * hand it the objects and texts it works with. Elements whose place depends on the screen also go
 * into a shared slot map, which ends up in ResponsiveLayout, so the positions written here are
 * only starting values for them. Creation order matters, because later siblings draw over earlier
 * ones.
 */
#include "content/MenuScene.h"

#include <array>
#include <map>
#include <string>

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "battle/Begin.h"
#include "battle/DataManager.h"
#include "content/MenuLayout.h"
#include "content/MenuOptions.h"
#include "content/ResponsiveLayout.h"
#include "content/UiBuilder.h"
#include "content/looks/Landscapes.h"
#include "content/sounds/GameSounds.h"
#include "platform/core/World.h"
#include "platform/ui/Backdrop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "widgets/AudioManager.h"
#include "widgets/PlayOnStart.h"
#include "widgets/RefusalHint.h"
#include "widgets/ToggleGroupPro.h"

namespace {

using UI = UiBuilder;
using Slots = std::map<std::string, Ref<RectTransform>>;
using Align = Text::Alignment;

// Gold marks the stored or chosen option (rims and check marks) as well as headings, so a plain
// button in full gold would read as selected.
const glm::vec4 kGold{0.96f, 0.72f, 0.2f, 1};
const glm::vec4 kSteel{0.22f, 0.32f, 0.42f, 0.95f};
const glm::vec4 kGreenButton{0.2f, 0.62f, 0.28f, 1};
const glm::vec4 kBlueButton{0.2f, 0.42f, 0.72f, 1};
const glm::vec4 kGreyButton{0.35f, 0.37f, 0.4f, 1};

// Runs before Begin is created, so the data and audio objects already exist when the controller is
// added. The canvas is needed only for the advert status text.
void BuildServices(World& world, Transform& canvas) {
    world.CreateObject("DataManager")->AddComponent<DataManager>();
    world.CreateObject("AudioManager")->AddComponent<AudioManager>(GameSounds::Entries());
    // The music from the first screen on, at the stored music volume the menu sets as it wakes.
    world.CreateObject("Music")->AddComponent<PlayOnStart>()->soundName = "bgm1";
    AdSettings settings = AdSettings::FromBuild();
    auto* ads = world.CreateObject("AdManager")->AddComponent<AdManager>();
    // Starts empty in the bottom left corner. It has no slot, so the layout table never moves it.
    ads->a = UI::AddText(UI::Element(world, "AdStatus", canvas, {0, 0}, {0, 0}, {24, 16}, {900, 40}), "", 22,
                         Align::LowerLeft, {1, 1, 1, 0.5f});
    ads->adAppId = settings.appId;
    ads->adAppKey = settings.appKey;
    ads->mPlacementId_interstitial_all = settings.interstitialPlacement;
    ads->mPlacementId_rewardvideo_all = settings.rewardedPlacement;
    ads->mPlacementId_native_all = settings.bannerPlacement;
}

// A gold rim around the element at `position` of `size` (the element is made after it, over it),
// shown for the stored choice.
SceneObject* Mark(World& world, RectTransform& parent, const std::string& name, glm::vec2 position,
                  glm::vec2 size) {
    // The rim reaches 10 units past the element on each side. For a count button at (30, -100)
    // sized 170 by 110 it starts at (20, -90) and measures 190 by 130; y grows upward, hence the
    // -10 that raises the top edge.
    RectTransform* rim = UI::Element(world, name, parent.transform(), {0, 1}, {0, 1},
                                     position - glm::vec2(10, -10), size + glm::vec2(20, 20));
    UI::AddImage(rim, "ui_card", kGold, false);
    return &rim->gameObject();
}

// A panel in the middle of the screen, hidden until its button opens it; returns its body.
RectTransform* Panel(World& world, Transform& canvas, const std::string& name, const std::string& heading,
                     glm::vec2 size, Slots& slots) {
    // The shade covers the whole canvas and is the body's parent. Callers get the body to fill,
    // and reach the shade through the parent when they need the object that is shown or hidden.
    RectTransform* shade = UI::Stretched(world, name, canvas);
    UI::AddImage(shade, "", UI::kShade);
    RectTransform* body =
        UI::Element(world, "Body", shade->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    // The slot holds the body, not the shade, so a layout pass moves the card while the shade
    // keeps covering the screen.
    slots[name] = body;
    UI::AddImage(body, "ui_card", UI::kSolidPanel);
    UI::AddText(UI::Strip(world, "Heading", body->transform(), 1, -30, 40, 80), heading, 56,
                Align::MiddleCenter, kGold);
    // Only the shade is switched off. The body stays active itself, so activating the shade brings
    // back the whole panel.
    shade->gameObject().SetActive(false);
    return body;
}

// Expects a body made by Panel: it closes the body's parent, so the shade disappears with the
// card. A body placed directly on the canvas would make this button close the canvas.
Button* CloseButton(World& world, Begin* begin, RectTransform* body) {
    RectTransform* r = UI::Element(world, "Close", body->transform(), {1, 1}, {1, 1}, {-20, -20}, {110, 110});
    Button* close = UI::AddLabelledButton(world, r, "✕", 56, kGreyButton);
    // The listener keeps a Ref, not a raw pointer, and resolves it only when the button is
    // clicked.
    Ref<SceneObject> panel(&body->transform().parent()->gameObject());
    close->onClick.AddListener(begin, [begin, panel] { begin->ClosePanel(panel.Get()); });
    return close;
}

// The loop index ties everything together: it names the slots, picks the landscape, is passed to
// StartGame and gives the position in map_marks. Reordering the maps array alone would put a name
// over the wrong picture and start the wrong map.
void BuildMapPanel(World& world, Transform& canvas, Begin* begin, Slots& slots) {
    RectTransform* body = Panel(world, canvas, "MapPanel", "选择地图", {1500, 640}, slots);
    begin->map_panel = &body->transform().parent()->gameObject();
    const std::array<std::pair<const char*, glm::vec4>, 3> maps{{{"草原", {0.3f, 0.6f, 0.25f, 1}},
                                                                 {"沙漠", {0.8f, 0.64f, 0.36f, 1}},
                                                                 {"雪地", {0.78f, 0.85f, 0.92f, 1}}}};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Map" + std::to_string(i);
        // The centres start at -460, 0 and 460, leaving 60 units between tiles 400 wide. The
        // layout table then sets the final row or column.
        RectTransform* r = UI::Element(world, name, body->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {-460.0f + 460.0f * i, -40}, {400, 340});
        slots[name] = r;
        Button* map = UI::AddButton(r, "ui_card", maps[static_cast<std::size_t>(i)].second);
        // The picture keeps its 16:9 over the map's name.
        RectTransform* picture =
            UI::Element(world, "Picture", r->transform(), {0.5f, 1}, {0.5f, 1}, {0, -12}, {376, 212});
        // Picture and name have slots of their own because the table computes them from the tile's
        // final size. The names must match the table's, such as "Map0.picture".
        slots[name + ".picture"] = picture;
        auto* view = picture->gameObject().AddComponent<Backdrop>();
        // Without this the picture, which lies over the button, could catch the tap meant for the
        // tile.
        view->raycastTarget = false;
        Landscapes::Dress(*view, i);
        RectTransform* label =
            UI::Element(world, "Name", r->transform(), {0.5f, 0}, {0.5f, 0}, {0, 8}, {376, 80});
        slots[name + ".name"] = label;
        UI::AddText(label, maps[static_cast<std::size_t>(i)].first, 52, Align::MiddleCenter,
                    {0.08f, 0.08f, 0.1f, 1});
        // The index is captured by value, so each tile keeps its own number after the loop has
        // ended.
        map->onClick.AddListener(begin, [begin, i] { begin->StartGame(i); });
        // Has no slot: it is anchored to the tile's top right corner and follows the tile wherever
        // the table puts it.
        RectTransform* check =
            UI::Element(world, "Chosen", r->transform(), {1, 1}, {1, 1}, {-14, -14}, {72, 72});
        UI::AddImage(check, "ui_check", kGold, false);
        begin->map_marks.emplace_back(&check->gameObject());
    }
    CloseButton(world, begin, body);
}

// Every panel follows the same steps: make the body, fill it, then give Begin the shade, which is
// the body's parent. Begin also receives the texts it may need to rewrite.
void BuildPanels(World& world, Transform& canvas, Begin* begin, Slots& slots) {
    BuildMapPanel(world, canvas, begin, slots);

    RectTransform* info = Panel(world, canvas, "InfoPanel", "游戏说明", {1300, 720}, slots);
    begin->info_text = UI::AddText(UI::Strip(world, "Rules", info->transform(), 0.5f, -50, 80, 520),
                                   Begin::InfoText(false), 36, Align::MiddleCenter, UI::kWhite);
    CloseButton(world, begin, info);
    begin->info_panel = &info->transform().parent()->gameObject();

    RectTransform* user = Panel(world, canvas, "UserPanel", "我的战绩", {1000, 520}, slots);
    // The zero is a placeholder; the text is handed to Begin so that the score can be filled in.
    begin->maxScore_text = UI::AddText(
        UI::Element(world, "MaxScore", user->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {900, 120}),
        "最高分：0", 64, Align::MiddleCenter, kGold);
    CloseButton(world, begin, user);
    begin->user_panel = &user->transform().parent()->gameObject();

    RectTransform* wait = Panel(world, canvas, "WaitPanel", "多人对战", {1100, 520}, slots);
    begin->wait_info = UI::AddText(UI::Strip(world, "WaitInfo", wait->transform(), 0.5f, 10, 50, 120), "", 56,
                                   Align::MiddleCenter, UI::kWhite);
    RectTransform* cancel =
        UI::Element(world, "Cancel", wait->transform(), {0.5f, 0}, {0.5f, 0}, {0, 40}, {360, 120});
    // This panel has no corner close button. Cancel calls StopWaitingForPlayer, so leaving goes
    // through the waiting logic and does not merely hide the panel.
    UI::AddLabelledButton(world, cancel, "取消", 48, kGreyButton)->onClick.AddListener(begin, [begin] {
        begin->StopWaitingForPlayer();
    });
    begin->wait_panel = &wait->transform().parent()->gameObject();
}

// Only the outer box gets a slot. Its contents sit at fixed offsets from the top left corner, so
// they move with the box but do not adapt to its size; the table therefore keeps it at 620 by 560.
void BuildChoices(World& world, Transform& canvas, Begin* begin, Slots& slots) {
    RectTransform* box = UI::Element(world, "Choices", canvas, {0, 0.5f}, {0, 0.5f}, {60, -40}, {620, 560});
    slots["Choices"] = box;
    UI::AddImage(box, "ui_card", UI::kPanel);
    UI::AddText(UI::Element(world, "CountLabel", box->transform(), {0, 1}, {0, 1}, {30, -20}, {560, 70}),
                "车辆数量", 42, Align::MiddleLeft, kGold);
    const std::array<int, 3> counts{6, 10, 20};
    for (int i = 0; i < 3; ++i) {
        int n = counts[static_cast<std::size_t>(i)];
        // Steps of 190 leave 20 units between buttons 170 wide. The third starts at 410 and ends
        // at 580, inside the box's 620.
        const glm::vec2 at{30.0f + 190.0f * i, -100};
        // The rim is made before its button, so the button covers its middle and only the border
        // shows. It is stored with the count itself, not the index, so a mark can be matched to a
        // stored number such as 10.
        begin->playerNum_marks.emplace_back(
            n, Mark(world, *box, "CountMark" + std::to_string(n), at, {170, 110}));
        RectTransform* r =
            UI::Element(world, "Count" + std::to_string(n), box->transform(), {0, 1}, {0, 1}, at, {170, 110});
        UI::AddLabelledButton(world, r, std::to_string(n), 48, kSteel)
            ->onClick.AddListener(begin, [begin, n] { begin->ChangePlayerNum(n); });
    }
    UI::AddText(UI::Element(world, "KindsLabel", box->transform(), {0, 1}, {0, 1}, {30, -250}, {560, 70}),
                "机器人类型", 42, Align::MiddleLeft, kGold);
    RectTransform* group =
        UI::Element(world, "RobotKinds", box->transform(), {0, 1}, {0, 1}, {30, -330}, {560, 200});
    // Shown for a moment when the one kind left is tapped: at least one must stay.
    Text* hint =
        UI::AddText(UI::Element(world, "KindHint", box->transform(), {0, 1}, {0, 1}, {230, -250}, {360, 70}),
                    "", 32, Align::MiddleRight, {1.0f, 0.55f, 0.45f, 1});
    // Hidden until needed. All three toggles share this one text, each through its own
    // RefusalHint.
    hint->gameObject().SetActive(false);
    const std::array<const char*, 3> kinds{"火炮", "坦克", "士兵"};
    for (int kind = 0; kind < 3; ++kind) {
        // The offsets 0, 190 and 380 are relative to the group; the last toggle ends at 550 of the
        // group's 560.
        RectTransform* r = UI::Element(world, std::string("Kind") + std::to_string(kind), group->transform(),
                                       {0, 1}, {0, 1}, {190.0f * kind, 0}, {170, 170});
        Image* background = UI::AddImage(r, "ui_toggle", kSteel);
        RectTransform* check =
            UI::Element(world, "Checkmark", r->transform(), {0.5f, 1}, {0.5f, 1}, {0, -14}, {60, 60});
        Image* mark = UI::AddImage(check, "ui_check", kGold, false);
        UI::AddText(UI::Element(world, "Name", r->transform(), {0.5f, 0}, {0.5f, 0}, {0, 12}, {160, 70}),
                    kinds[static_cast<std::size_t>(kind)], 40, Align::MiddleCenter, UI::kWhite);
        Toggle* toggle = r->gameObject().AddComponent<Toggle>();
        toggle->targetGraphic = background;
        toggle->graphic = mark;
        // Every kind begins switched on. Setting it without notification, and before the listener
        // is added, keeps construction from calling ChangeRobotCanTypes as if the player had
        // tapped.
        toggle->SetIsOnWithoutNotify(true);
        // The new on or off value is ignored; Begin is told only which kind changed.
        toggle->onValueChanged.AddListener(begin, [begin, kind](bool) { begin->ChangeRobotCanTypes(kind); });
        begin->kind_toggles.emplace_back(toggle);
        auto* refusal = r->gameObject().AddComponent<RefusalHint>();
        refusal->control = toggle;
        refusal->hint = hint;
        refusal->reason = "至少保留一种机器人";
    }
    // OptionsNumber must match the number of toggles built above, and MinimumOn is the rule that
    // the refusal text explains. Change them together.
    auto* kindGroup = group->gameObject().AddComponent<ToggleGroupPro>();
    kindGroup->OptionsNumber = 3;
    kindGroup->MinimumOn = 1;
    begin->kind_group = kindGroup;
}

// Builds four of the five corner buttons; the settings button comes from BuildMenuOptions. The
// slot names must match those in the menu's table, which sets the final order and width.
void BuildTopRight(World& world, Transform& canvas, Begin* begin, Slots& slots) {
    struct Corner {
        const char* name;
        const char* caption;
        void (Begin::*action)();
    };
    // Each entry pairs a slot name and caption with a Begin method, so another simple button needs
    // only a new row, a larger count here and in the loop, and a slot in the table.
    const std::array<Corner, 3> corners{{{"Info", "说明", &Begin::OpenInfo},
                                         {"User", "我的", &Begin::OpenUser},
                                         {"Coin", "金币", &Begin::AddCoin}}};
    for (int i = 0; i < 3; ++i) {
        const Corner& c = corners[static_cast<std::size_t>(i)];
        // Counts leftward from the sound button at -40: the three start at -230, -420 and -610,
        // each 170 wide with a gap of 20.
        RectTransform* r =
            UI::Element(world, c.name, canvas, {1, 1}, {1, 1}, {-40.0f - 190.0f * (i + 1), -170}, {170, 110});
        slots[c.name] = r;
        // The coin button's gold is darkened to 85 percent, about (0.82, 0.61, 0.17), with its
        // opacity unchanged.
        UI::AddLabelledButton(world, r, c.caption, 44,
                              i == 2 ? kGold * glm::vec4(0.85f, 0.85f, 0.85f, 1) : kSteel)
            ->onClick.AddListener(begin, c.action);
    }
    // The two sound buttons take turns in one place.
    RectTransform* sound = UI::Element(world, "Sound", canvas, {1, 1}, {1, 1}, {-40, -170}, {170, 110});
    // The slot belongs to the holder. Both buttons stretch to fill it, so one table entry places
    // the pair.
    slots["Sound"] = sound;
    for (int i = 0; i < 2; ++i) {
        RectTransform* r = UI::Stretched(world, i == 0 ? "SoundOn" : "SoundOff", sound->transform());
        UI::AddLabelledButton(world, r, i == 0 ? "音效开" : "音效关", 44, i == 0 ? kGreenButton : kGreyButton)
            ->onClick.AddListener(begin, &Begin::SetSound);
        // Index 0 is the "on" button and index 1 the "off" one. Both call SetSound, and Begin gets
        // the two objects so it can show one at a time.
        begin->sound_btn[static_cast<std::size_t>(i)] = &r->gameObject();
    }
}

}  // namespace

namespace MenuScene {

// The order is deliberate: the backdrop goes first to lie behind everything, Begin exists before
// any control binds to it, and the layout comes last, once every slot is filled.
void Build(World& world) {
    RectTransform* canvas = UI::ScreenCanvas(world, "MenuCanvas");
    Transform& root = canvas->transform();
    auto* background = UI::Stretched(world, "Background", root)->gameObject().AddComponent<Backdrop>();
    background->raycastTarget = false;
    Landscapes::Dress(*background, Landscapes::kMenu);
    BuildServices(world, root);
    auto* begin = world.CreateObject("Begin")->AddComponent<Begin>();

    Slots slots;
    RectTransform* title = UI::Element(world, "Title", root, {0.5f, 1}, {0.5f, 1}, {0, -300}, {640, 160});
    slots["Title"] = title;
    UI::AddText(title, "坦克大战", 130, Align::MiddleCenter, kGold);
    RectTransform* start =
        UI::Element(world, "Start", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {560, 150});
    slots["Start"] = start;
    UI::AddLabelledButton(world, start, "开始游戏", 64, kGreenButton)
        ->onClick.AddListener(begin, &Begin::ChooseMap);
    RectTransform* multi =
        UI::Element(world, "Multiplayer", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {560, 150});
    slots["Multiplayer"] = multi;
    UI::AddLabelledButton(world, multi, "多人对战", 64, kBlueButton)
        ->onClick.AddListener(begin, &Begin::StartWaitingForPlayer);

    BuildChoices(world, root, begin, slots);
    BuildTopRight(world, root, begin, slots);
    // The settings button joins the top row before the panels, whose shades then cover it too.
    BuildMenuOptions(world, root, slots);
    BuildPanels(world, root, begin, slots);
    auto* layout = canvas->gameObject().AddComponent<ResponsiveLayout>();
    layout->table = MenuLayout::Build;
    // The map is moved out, so nothing may add to slots after this; an element registered later
    // would never be placed.
    layout->elements = std::move(slots);
    // Needs both the table and the elements set above. Applying now replaces the starting
    // positions at once instead of waiting for the component's first update.
    layout->Apply();
}

}  // namespace MenuScene
