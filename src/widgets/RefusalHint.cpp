#include "widgets/RefusalHint.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

void RefusalHint::OnPointerClick(const PointerEventData&) {
    // The control has taken the tap by then when it could: only a refused tap is explained.
    if (!control || control->interactable || !hint)
        return;
    hint->text = reason;
    hint->gameObject().SetActive(true);
    hideAt = Time::time() + kShownFor;
}

void RefusalHint::Update() {
    if (hideAt >= 0.0f && Time::time() >= hideAt) {
        hideAt = -1.0f;
        if (hint)
            hint->gameObject().SetActive(false);
    }
}
