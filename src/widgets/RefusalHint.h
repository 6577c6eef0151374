#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

class Selectable;
class Text;

// Beside a control that may be locked: a tap on it while locked shows why, for a few seconds.
class RefusalHint : public Cloneable<RefusalHint>, public PointerHandler {
public:
    static constexpr float kShownFor = 2.5f;

    Ref<Selectable> control;
    Ref<Text> hint;
    std::string reason;

    void OnPointerClick(const PointerEventData&) override;
    void Update() override;

private:
    float hideAt = -1.0f;
};
