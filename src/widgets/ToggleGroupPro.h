#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Toggle.h"

// Lets up to `OptionsNumber` of the toggles on its direct children be on at once: when the
// limit is reached, the toggles that are off are locked until one is switched off again. With
// `MinimumOn` set, the toggles that are on are locked while no more than that many are on.
class ToggleGroupPro : public Cloneable<ToggleGroupPro> {
public:
    int OptionsNumber = 0;
    int MinimumOn = 0;

    // The group's toggles; a toggle once found stays in the list.
    const std::vector<Toggle*>& Toggles();
    std::vector<Toggle*> ActiveToggles();
    void OnTogglesValueChanged(bool value);

    void Awake() override;
    void Start() override;

private:
    std::vector<Ref<Toggle>> m_Toggles;
    std::vector<Ref<Toggle>> m_ActiveToggles;
    std::vector<Toggle*> view_;  // m_Toggles as plain pointers, rebuilt on each read
};
