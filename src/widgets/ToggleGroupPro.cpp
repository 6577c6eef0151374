/*
 * Decides which toggles may be pressed by counting how many are on. Awake collects the toggles and
 * lowers the limit to their number, Start subscribes to each, and every change then recounts and
 * sets the locks.
 */
#include "widgets/ToggleGroupPro.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "widgets/Develop.h"

const std::vector<Toggle*>& ToggleGroupPro::Toggles() {
    for (Transform* child : transform().children()) {
        // Only finding a toggle needs an active child; one already in the list stays there when
        // its object is switched off later.
        if (!child->gameObject().activeSelf())
            continue;
        Toggle* toggle = child->gameObject().GetComponent<Toggle>();
        if (!toggle)
            continue;
        bool known = std::any_of(m_Toggles.begin(), m_Toggles.end(),
                                 [toggle](const Ref<Toggle>& t) { return t.Get() == toggle; });
        if (!known)
            m_Toggles.emplace_back(toggle);
    }
    // A toggle whose object was destroyed reads as gone rather than dangling.
    view_.clear();
    for (const Ref<Toggle>& t : m_Toggles) {
        if (t)
            view_.push_back(t.Get());
    }
    return view_;
}

std::vector<Toggle*> ToggleGroupPro::ActiveToggles() {
    return Develop::GetNumberofBoolean(Toggles(), true);
}

void ToggleGroupPro::OnTogglesValueChanged(bool) {
    // A copy, because `view_` is cleared and refilled by every call to Toggles.
    const std::vector<Toggle*> toggles = Toggles();
    for (Toggle* t : toggles) {
        int on = static_cast<int>(Develop::GetNumberofBoolean(toggles, true).size());
        // With a limit of 2 and two on, 2 < 2 is false and the others lock. With a minimum of 1
        // and one on, 1 > 1 is false and that one cannot be switched off.
        t->interactable = t->isOn() ? on > MinimumOn : on < OptionsNumber;
    }
}

void ToggleGroupPro::Awake() {
    int count = static_cast<int>(Toggles().size());
    OptionsNumber = OptionsNumber < count ? OptionsNumber : count;
}

void ToggleGroupPro::Start() {
    for (Toggle* t : Toggles())
        t->onValueChanged.AddListener(this, &ToggleGroupPro::OnTogglesValueChanged);
}
