#include "content/MenuOptions.h"

#include <string>

#include "content/SettingsHud.h"
#include "content/UiBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "widgets/AudioManager.h"
#include "widgets/DifficultyChoice.h"
#include "widgets/SettingsPanel.h"

namespace {

using UI = UiBuilder;
using Align = Text::Alignment;

RectTransform* BuildDifficulty(World& world, Transform& canvas) {
    RectTransform* box = UI::Element(world, "Difficulty", canvas, {1, 0}, {1, 0}, {-60, 60}, {620, 220});
    UI::AddImage(box, "ui_card", UI::kPanel);
    UI::AddText(UI::Element(world, "Label", box->transform(), {0, 1}, {0, 1}, {30, -14}, {560, 70}),
                "机器人难度", 42, Align::MiddleLeft, UI::kGold);
    auto* choice = box->gameObject().AddComponent<DifficultyChoice>();
    const char* names[] = {"简单", "普通", "困难"};
    for (int level = 0; level < 3; ++level) {
        RectTransform* r = UI::Element(world, std::string("Level") + std::to_string(level), box->transform(),
                                       {0, 0}, {0, 0}, {30.0f + 190.0f * level, 24}, {170, 100});
        UI::AddLabelledButton(world, r, names[level], 44, UI::kSteel)
            ->onClick.AddListener(choice, [choice, level] { choice->Choose(level); });
        choice->marks[static_cast<std::size_t>(level)] = r->gameObject().GetComponent<Image>();
    }
    return box;
}

}  // namespace

void BuildMenuOptions(World& world, Transform& canvas, std::map<std::string, Ref<RectTransform>>& slots) {
    slots["Difficulty"] = BuildDifficulty(world, canvas);
    RectTransform* r =
        UI::Element(world, "Settings", canvas, {1, 1}, {1, 1}, {-40.0f - 190.0f * 4, -170}, {170, 110});
    Button* open = UI::AddLabelledButton(world, r, "设置", 44, UI::kSteel);
    slots["Settings"] = r;
    SettingsPanel* panel = BuildSettingsPanel(world, canvas);
    slots["SettingsPanel"] = panel->panel->transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
    open->onClick.AddListener(panel, [panel] {
        if (AudioManager::instance)
            AudioManager::instance->Play("click1");
        panel->Open();
    });
}
