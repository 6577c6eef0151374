/*
 * Creates the settings button, then its panel, and joins them with a click listener; both elements
 * end up in the caller's `slots`.
 */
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
#include "widgets/SettingsPanel.h"

namespace {

using UI = UiBuilder;
using Align = Text::Alignment;

}  // namespace

void BuildMenuOptions(World& world, Transform& canvas, std::map<std::string, Ref<RectTransform>>& slots) {
    // Four steps of 190 from -40 give -800, the place left of the menu's other corner buttons: 170
    // wide with 20 between.
    RectTransform* r =
        UI::Element(world, "Settings", canvas, {1, 1}, {1, 1}, {-40.0f - 190.0f * 4, -170}, {170, 110});
    Button* open = UI::AddLabelledButton(world, r, "设置", 44, UI::kSteel);
    slots["Settings"] = r;
    SettingsPanel* panel = BuildSettingsPanel(world, canvas, slots);
    // Without an AudioManager only the click sound is skipped; the panel still opens.
    open->onClick.AddListener(panel, [panel] {
        if (AudioManager::instance)
            AudioManager::instance->Play("click1");
        panel->Open();
    });
}
