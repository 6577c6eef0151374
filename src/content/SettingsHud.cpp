/*
 * Builds the options panel as a tree: a shade over the canvas, a body on it, and ten rows on the
 * body, each holding a slider, a toggle or a line of buttons. The helpers create one control each
 * and hand it back, and BuildSettingsPanel stores it in the SettingsPanel component on the shade.
 * Body and rows are also entered in the caller's slot map, so a layout table can move them, while
 * the controls keep fixed places inside their row.
 */
#include "content/SettingsHud.h"

#include <array>
#include <string>

#include "battle/Settings.h"
#include "content/UiBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "widgets/DifficultyChoice.h"
#include "widgets/SettingsPanel.h"

namespace {

using UI = UiBuilder;
using Align = Text::Alignment;
using Slots = std::map<std::string, Ref<RectTransform>>;

// A row of the panel: its label on the left; the control goes to its right half. The screen's
// layout table places it (SettingsLayout).
RectTransform* Row(World& world, Transform& body, int index, const std::string& label, Slots& slots) {
    RectTransform* r = UI::Element(world, label, body, {0, 1}, {0, 1}, {0, 0}, {780, 100});
    // The key uses the index, not the label, so a caption can change freely but the index must
    // match the position SettingsLayout gives it: with two columns, row 7 lands in the second
    // column, third from the top.
    slots["SettingsPanel.row" + std::to_string(index)] = r;
    UI::AddText(UI::Element(world, "Label", r->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {330, 90}), label,
                38, Align::MiddleLeft, UI::kWhite);
    return r;
}

// Shares the 780 wide row with its label: the label ends at 330, the bar runs from 340 to 640, and
// the value text fills the last 130, from 650. The text is returned through `value`, which lets
// the caller bind it straight to an entry of the panel.
Slider* AddSlider(World& world, RectTransform* row, float low, float high, Ref<Text>& value) {
    RectTransform* r =
        UI::Element(world, "Slider", row->transform(), {0, 0.5f}, {0, 0.5f}, {340, 0}, {300, 64});
    UI::AddImage(r, "ui_slider", UI::kShade);
    Slider* slider = r->gameObject().AddComponent<Slider>();
    RectTransform* fill = UI::Stretched(world, "Fill", r->transform());
    // Fill and handle are no raycast targets, so a press on them is left to the bar image, which
    // sits on the same object as the Slider.
    UI::AddImage(fill, "ui_slider_fill", UI::kGold, false);
    RectTransform* handle =
        UI::Element(world, "Handle", r->transform(), {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 86});
    UI::AddImage(handle, "ui_slider_handle", UI::kWhite, false);
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = low;
    slider->maxValue = high;
    value =
        UI::AddText(UI::Element(world, "Value", row->transform(), {1, 0.5f}, {1, 0.5f}, {0, 0}, {130, 80}),
                    "", 36, Align::MiddleRight, UI::kGold);
    return slider;
}

// A tick under the slider at each value a slide can end on.
template <std::size_t N>
void MarkSteps(World& world, Slider& slider, const float (&steps)[N]) {
    RectTransform& bar = *slider.GetComponent<RectTransform>();
    for (std::size_t i = 0; i < N; ++i) {
        // The step's share of the slider's range: with limits 1 and 3, a step of 2 gives 0.5, the
        // middle of the bar. The limits must already be set and must differ, or this divides by
        // zero.
        const float at = (steps[i] - slider.minValue) / (slider.maxValue - slider.minValue);
        // The share serves as anchor and pivot alike, so the first tick starts at the bar's left
        // edge and the last ends at its right edge instead of sticking out by half its width.
        RectTransform* tick = UI::Element(world, "Step" + std::to_string(i), bar.transform(), {at, 0},
                                          {at, 0}, {0, -14}, {6, 20});
        UI::AddImage(tick, "", UI::kWhite, false);
    }
}

Toggle* AddToggle(World& world, RectTransform* row) {
    RectTransform* r =
        UI::Element(world, "Toggle", row->transform(), {0, 0.5f}, {0, 0.5f}, {340, 0}, {90, 90});
    Image* background = UI::AddImage(r, "ui_toggle", UI::kSteel);
    Image* mark = UI::AddImage(
        UI::Element(world, "Checkmark", r->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60}),
        "ui_check", UI::kGold, false);
    Toggle* toggle = r->gameObject().AddComponent<Toggle>();
    toggle->targetGraphic = background;
    toggle->graphic = mark;
    return toggle;
}

}  // namespace

SettingsPanel* BuildSettingsPanel(World& world, Transform& canvas, Slots& slots) {
    RectTransform* shade = UI::Stretched(world, "SettingsPanel", canvas);
    UI::AddImage(shade, "", UI::kShade);
    // This is the size SettingsLayout works out for two columns: 2 * 60 + 2 * 780 + 40 = 1720 wide
    // and 150 + 30 + 100 + 4 * 120 = 760 tall.
    RectTransform* body =
        UI::Element(world, "Body", shade->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1720, 760});
    // The slot named like the shade holds the body: the layout resizes the body, and the shade
    // goes on filling the canvas.
    slots["SettingsPanel"] = body;
    // Opaque: the menu's controls must not show through the option rows.
    UI::AddImage(body, "rounded", UI::kSolidPanel);
    // The inset of 140 keeps the heading clear of the close button, which takes the outer 130
    // units at the right.
    UI::AddText(UI::Strip(world, "Heading", body->transform(), 1, -20, 140, 90), "设置", 56,
                Align::MiddleCenter, UI::kGold);
    auto* panel = shade->gameObject().AddComponent<SettingsPanel>();
    panel->panel = &shade->gameObject();
    Transform& b = body->transform();

    // The entries of `values` count sliders, not rows: rows 0, 2, 5, 6 and 7 use entries 0 to 4.
    panel->sensitivity = AddSlider(world, Row(world, b, 0, "瞄准灵敏度", slots), Settings::kMinSensitivity,
                                   Settings::kMaxSensitivity, panel->values[0]);
    MarkSteps(world, *panel->sensitivity, Settings::kSensitivitySteps);
    panel->invertAim = AddToggle(world, Row(world, b, 1, "反转垂直瞄准", slots));
    panel->deadZone = AddSlider(world, Row(world, b, 2, "摇杆死区", slots), 0.0f, 0.3f, panel->values[1]);
    panel->leftHanded = AddToggle(world, Row(world, b, 3, "左手模式", slots));
    panel->showFrameRate = AddToggle(world, Row(world, b, 4, "显示帧率", slots));
    panel->musicVolume = AddSlider(world, Row(world, b, 5, "音乐音量", slots), 0.0f, 1.0f, panel->values[2]);
    panel->effectsVolume =
        AddSlider(world, Row(world, b, 6, "音效音量", slots), 0.0f, 1.0f, panel->values[3]);
    panel->renderScale = AddSlider(world, Row(world, b, 7, "渲染比例", slots), 0.5f, 1.0f, panel->values[4]);
    RectTransform* caps = Row(world, b, 8, "帧率上限", slots);
    // Buttons are 135 wide at a pitch of 150, so the third spans 640 to 775 and just fits the row;
    // a fourth would start outside it.
    for (std::size_t i = 0; i < panel->frameCaps.size(); ++i) {
        RectTransform* r = UI::Element(world, "Cap" + std::to_string(i), caps->transform(), {0, 0.5f},
                                       {0, 0.5f}, {340.0f + 150.0f * static_cast<float>(i), 0}, {135, 90});
        const std::string caption = std::to_string(Settings::kFrameCaps[i]);
        panel->frameCaps[i] = UI::AddLabelledButton(world, r, caption, 40, UI::kSteel);
        panel->frameCapMarks[i] = r->gameObject().GetComponent<Image>();
    }

    // The robots of the next battle, and of every rebirth from now on.
    RectTransform* levels = Row(world, b, 9, "机器人难度", slots);
    auto* difficulty = levels->gameObject().AddComponent<DifficultyChoice>();
    const char* names[] = {"简单", "普通", "困难"};
    for (int level = 0; level < 3; ++level) {
        RectTransform* r =
            UI::Element(world, std::string("Level") + std::to_string(level), levels->transform(), {0, 0.5f},
                        {0, 0.5f}, {340.0f + 150.0f * static_cast<float>(level), 0}, {135, 90});
        // `level` is captured by value, so each button keeps its own number after the loop has
        // moved on.
        UI::AddLabelledButton(world, r, names[level], 40, UI::kSteel)
            ->onClick.AddListener(difficulty, [difficulty, level] { difficulty->Choose(level); });
        difficulty->marks[static_cast<std::size_t>(level)] = r->gameObject().GetComponent<Image>();
    }

    RectTransform* close =
        UI::Element(world, "Close", body->transform(), {1, 1}, {1, 1}, {-20, -20}, {110, 110});
    UI::AddLabelledButton(world, close, "✕", 56, UI::kGreyButton)
        ->onClick.AddListener(panel, &SettingsPanel::Close);
    // The body and its rows hang below the shade, so switching off this one object hides them all.
    shade->gameObject().SetActive(false);
    return panel;
}
