#include "widgets/EnemyPointer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/Player.h"
#include "vehicles/Robot.h"
#include "widgets/CoverClearance.h"
#include "widgets/PlayerVehicle.h"

namespace {
// The arrow comes in from the edge in this many steps at most (the last one is the middle).
constexpr int kSteps = 50;
}  // namespace

glm::vec2 EnemyPointer::EdgePosition(const glm::vec3& v, glm::vec2 size, float margin) {
    glm::vec2 d{v.x - 0.5f, v.y - 0.5f};
    // Behind the camera the projection is mirrored through the middle.
    if (v.z < 0.0f)
        d = -d;
    if (glm::length(d) < 1e-6f)
        d = {0.0f, -1.0f};
    const glm::vec2 half = size * 0.5f - glm::vec2(margin);
    const glm::vec2 scaled = d * size;
    const float k = std::min(half.x / std::max(std::fabs(scaled.x), 1e-6f),
                             half.y / std::max(std::fabs(scaled.y), 1e-6f));
    return scaled * k;
}

std::string EnemyPointer::ArrowFor(glm::vec2 direction) {
    static const std::array<const char*, 8> arrows{"→", "↗", "↑", "↖", "←", "↙", "↓", "↘"};
    const float a = std::atan2(direction.y, direction.x);
    const int sector = static_cast<int>(std::lround(a / (glm::pi<float>() / 4.0f)));
    return arrows[static_cast<std::size_t>((sector + 8) % 8)];
}

void EnemyPointer::Update() {
    if (!arrow)
        return;
    const Player* me = PlayerVehicle(world());
    const Camera* camera = Camera::main();
    const Robot* nearest = nullptr;
    if (me && me->IsAlive() && camera) {
        float best = std::numeric_limits<float>::max();
        const glm::vec3 at = me->transform().position();
        for (const Robot* r : world().FindObjectsOfType<Robot>()) {
            const float d = glm::distance(at, r->transform().position());
            if (r->IsAlive() && r->GetTeamId() != me->GetTeamId() && d < best) {
                best = d;
                nearest = r;
            }
        }
    }
    if (!nearest) {
        arrow->gameObject().SetActive(false);
        return;
    }
    const glm::vec3 v = camera->WorldToViewportPoint(nearest->transform().position());
    const bool inView = v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
    arrow->gameObject().SetActive(!inView);
    if (inView)
        return;
    const RectTransform* area = arrow->transform().parent()->gameObject().GetComponent<RectTransform>();
    const glm::vec2 place = EdgePosition(v, area->rect().size(), margin);
    arrow->anchoredPosition = place;
    for (int step = 1; step <= kSteps && Blocked(); ++step)
        arrow->anchoredPosition = place * (1.0f - static_cast<float>(step) / kSteps);
    if (glyph)
        glyph->text = ArrowFor(place);
}

bool EnemyPointer::Blocked() const {
    const Rect at = arrow->ScreenRect();
    if (CoverClearance::Meets(*arrow))
        return true;
    return std::any_of(keepOut.begin(), keepOut.end(), [&](const Ref<RectTransform>& r) {
        return r && r->gameObject().activeInHierarchy() && r->ScreenRect().Overlaps(at);
    });
}
