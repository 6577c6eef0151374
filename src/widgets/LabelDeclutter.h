#pragma once

#include <glm/glm.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

class Transform;

// Robots' floating labels never hide each other, so two that meet on the screen run together
// ("bot_8" over "bot_1" reads as one long name). Where they meet, the nearer label shows and
// the farther one waits until they part. Labels are sorted ten times a game second, not every
// frame: the eye does not see the difference and a battle run at full speed does not pay for it.
class LabelDeclutter : public Cloneable<LabelDeclutter> {
public:
    static constexpr float kInterval = 0.1f;

    void Update() override;

    // The screen rectangle of a label's name and health bar, and its depth (negative when the
    // label is behind the camera).
    static Rect ScreenBox(const Camera::View& view, const Transform& label, float& depth);

private:
    float next_ = 0.0f;
};
