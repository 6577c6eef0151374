/*
 * Each frame scales the robots' attached labels so that the name's line keeps its height on the
 * screen between two limits. The first usable label is measured once and its values serve for all.
 * For each label the line is projected at scale 1, Clamp turns its length in pixels into a scale,
 * and the label is shifted to hold the middle of its content in place.
 */
#include "widgets/LabelSize.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/Robot.h"

float LabelSize::Clamp(float pixels, float low, float high) {
    if (pixels <= 0.0f)
        return 1.0f;
    return std::clamp(pixels, low, high) / pixels;
}

void LabelSize::Update() {
    const Camera* camera = Camera::main();
    if (!camera)
        return;
    const std::vector<Canvas*> screens = Canvas::ScreenCanvasesInDrawOrder(world());
    if (screens.empty())
        return;
    const float unit = screens.front()->scaleFactor();
    const float low = minHeight * unit, high = maxHeight * unit;
    const Camera::View view = camera->CurrentView();
    for (const Robot* robot : world().FindObjectsOfType<Robot>()) {
        Transform* label = robot->GetCanvas();
        if (!label || label->parent() != &robot->transform() || label->children().size() < 2)
            continue;
        if (!measured_) {
            // The name (first child) over the health bar (second child).
            const Rect frame = label->gameObject().GetComponent<RectTransform>()->CanvasRect();
            const Rect name = label->GetChild(0)->gameObject().GetComponent<RectTransform>()->InParent(frame);
            const Rect bar = label->GetChild(1)->gameObject().GetComponent<RectTransform>()->InParent(frame);
            middle_ = (name.max().y + bar.y) * 0.5f;
            line_ = name.height;
            measured_ = true;
        }
        // The label rests at its vehicle's origin.
        const glm::vec3 up = label->up();
        const glm::vec3 centre = robot->transform().position() + up * middle_;
        const glm::vec3 a = view.WorldToScreenPoint(centre);
        const glm::vec3 b = view.WorldToScreenPoint(centre + up * line_);
        // With either end behind the camera the projected length means nothing, so the scale falls
        // back to 1.
        const float scale = a.z > 0.0f && b.z > 0.0f ? Clamp(glm::length(glm::vec2(b - a)), low, high) : 1.0f;
        // Scaling works about the label's origin, so the origin must move to keep the middle
        // still: with middle_ 2 and scale 0.5 it goes up by 1, and the middle stays at 2.
        const glm::vec3 place = centre - up * (middle_ * scale);
        // Moved only for a change the eye would see: a battle of 20 robots ran 8 % slower with
        // every label moved every frame.
        const bool resized = std::abs(scale - label->localScale().x) > 0.01f * scale;
        if (!resized && glm::distance(place, label->position()) <= 0.01f * middle_ * scale)
            continue;
        label->SetLocalScale(glm::vec3(scale));
        label->SetPosition(place);
    }
}
