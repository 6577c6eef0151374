#include "widgets/LabelDeclutter.h"

#include <algorithm>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/Robot.h"

Rect LabelDeclutter::ScreenBox(const Camera::View& view, const Transform& label, float& depth) {
    // The name (first child) over the health bar's frame (second child), as wide as the bar:
    // the name's own box is wider than its text.
    // Both laid out in the label's own frame, taken once (a walk up the vehicle for each).
    const Rect frame = label.gameObject().GetComponent<RectTransform>()->CanvasRect();
    const Rect name = label.GetChild(0)->gameObject().GetComponent<RectTransform>()->InParent(frame);
    const Rect bar = label.GetChild(1)->gameObject().GetComponent<RectTransform>()->InParent(frame);
    const glm::mat4 toWorld = label.localToWorldMatrix();
    glm::vec2 lo(1e30f), hi(-1e30f);
    depth = 1e30f;
    for (float x : {bar.x, bar.max().x}) {
        for (float y : {bar.y, name.max().y}) {
            const glm::vec3 p = view.WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(x, y, 0.0f, 1.0f)));
            lo = glm::min(lo, glm::vec2(p));
            hi = glm::max(hi, glm::vec2(p));
            depth = std::min(depth, p.z);
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void LabelDeclutter::Update() {
    if (Time::time() < next_)
        return;
    next_ = Time::time() + kInterval;
    const Camera* camera = Camera::main();
    if (!camera)
        return;
    struct Shown {
        Canvas* canvas;
        Rect box;
        float depth;
    };
    const Camera::View view = camera->CurrentView();
    std::vector<Shown> labels;
    for (const Robot* r : world().FindObjectsOfType<Robot>()) {
        Transform* label = r->GetCanvas();
        Canvas* canvas = label ? label->gameObject().GetComponent<Canvas>() : nullptr;
        if (!canvas || label->children().size() < 2)
            continue;
        Shown s{canvas, {}, 0.0f};
        s.box = ScreenBox(view, *label, s.depth);
        labels.push_back(s);
    }
    std::sort(labels.begin(), labels.end(), [](const Shown& a, const Shown& b) { return a.depth < b.depth; });
    std::vector<Rect> kept;
    for (const Shown& s : labels) {
        // Behind the camera a label is not drawn and covers nothing.
        if (s.depth <= 0.0f) {
            s.canvas->enabled = true;
            continue;
        }
        const bool covered =
            std::any_of(kept.begin(), kept.end(), [&](const Rect& k) { return k.Overlaps(s.box); });
        s.canvas->enabled = !covered;
        if (!covered)
            kept.push_back(s.box);
    }
}
