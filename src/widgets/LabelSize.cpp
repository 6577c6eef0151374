#include "widgets/LabelSize.h"

#include <algorithm>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "widgets/LookAtCamera.h"

float LabelSize::Clamp(float pixels, float low, float high) {
    if (pixels <= 0.0f)
        return 1.0f;
    return std::clamp(pixels, low, high) / pixels;
}

void LabelSize::Start() {
    restPosition_ = transform().localPosition();
    const auto* frame = GetComponent<RectTransform>();
    if (!frame || transform().children().size() < 2)
        return;
    // The name (first child) over the health bar (second child).
    const Rect own = frame->CanvasRect();
    const Rect name = transform().GetChild(0)->gameObject().GetComponent<RectTransform>()->InParent(own);
    const Rect bar = transform().GetChild(1)->gameObject().GetComponent<RectTransform>()->InParent(own);
    middle_ = (name.max().y + bar.y) * 0.5f;
    line_ = name.height;
}

void LabelSize::Update() {
    const auto* facing = GetComponent<LookAtCamera>();
    const Camera* camera = Camera::main();
    if (!facing || !facing->enabled || !camera || line_ <= 0.0f)
        return;
    const std::vector<Canvas*> screens = Canvas::ScreenCanvasesInDrawOrder(world());
    if (screens.empty())
        return;
    const float unit = screens.front()->scaleFactor();
    Transform& t = transform();
    const glm::vec3 anchor = t.parent() ? t.parent()->TransformPoint(restPosition_) : restPosition_;
    const glm::vec3 up = t.up();
    const glm::vec3 middle = anchor + up * middle_;
    const Camera::View view = camera->CurrentView();
    const glm::vec3 a = view.WorldToScreenPoint(middle);
    const glm::vec3 b = view.WorldToScreenPoint(middle + up * line_);
    float scale = 1.0f;
    if (a.z > 0.0f && b.z > 0.0f)
        scale = Clamp(glm::length(glm::vec2(b - a)), minHeight * unit, maxHeight * unit);
    t.SetLocalScale(glm::vec3(scale));
    t.SetPosition(middle - up * (middle_ * scale));
}
