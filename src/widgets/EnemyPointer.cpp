/*
 * Each frame picks the nearest living robot of another team, projects it into the main camera's
 * viewport and, when it falls outside, puts the arrow on the screen's edge in its direction. That
 * place is then walked in towards the middle until the arrow's rectangle clears the covered part
 * of the screen and the keep-out elements now shown. The glyph is chosen from the edge place, not
 * the final one, because the last step is the middle and has no direction.
 */
#include "widgets/EnemyPointer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/Player.h"
#include "vehicles/Robot.h"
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
    // A point exactly in the middle gives no direction to scale, so it is sent to the bottom edge.
    if (glm::length(d) < 1e-6f)
        d = {0.0f, -1.0f};
    const glm::vec2 half = size * 0.5f - glm::vec2(margin);
    const glm::vec2 scaled = d * size;
    // The smaller ratio belongs to the side met first: for a 1920 by 1080 size and margin 90, v =
    // (1.5, 0.5) in front of the camera gives scaled (1920, 0), k = 870 / 1920 and the place (870,
    // 0). The 1e-6 floor keeps a zero component from dividing.
    const float k = std::min(half.x / std::max(std::fabs(scaled.x), 1e-6f),
                             half.y / std::max(std::fabs(scaled.y), 1e-6f));
    return scaled * k;
}

std::string EnemyPointer::ArrowFor(glm::vec2 direction) {
    static const std::array<const char*, 8> arrows{"→", "↗", "↑", "↖", "←", "↙", "↓", "↘"};
    const float a = std::atan2(direction.y, direction.x);
    const int sector = static_cast<int>(std::lround(a / (glm::pi<float>() / 4.0f)));
    // The rounded sector runs from -4 to 4; adding 8 before the remainder makes it an index, so -4
    // and 4 both give the left arrow and -2 (straight down) becomes 6.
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
    std::vector<Rect> taken{Screen::covered()};
    for (const Ref<RectTransform>& r : keepOut) {
        if (r && r->gameObject().activeInHierarchy())
            taken.push_back(r->ScreenRect());
    }
    // Stepped in along `place` towards the middle: the arrow's screen rectangle moves by the
    // canvas's pixels per unit times its anchored position.
    arrow->anchoredPosition = place;
    const Rect edge = arrow->ScreenRect();
    const Canvas* canvas = arrow->rootCanvas();
    const glm::vec2 pixels = place * (canvas ? canvas->scaleFactor() : 1.0f);
    for (int step = 0; step <= kSteps; ++step) {
        const float in = static_cast<float>(step) / kSteps;
        const Rect at{edge.x - in * pixels.x, edge.y - in * pixels.y, edge.width, edge.height};
        // The last step is taken even if it still overlaps, so the loop never ends without placing
        // the arrow.
        if (step == kSteps ||
            std::none_of(taken.begin(), taken.end(), [&](const Rect& t) { return t.Overlaps(at); })) {
            arrow->anchoredPosition = place * (1.0f - in);
            break;
        }
    }
    if (glyph)
        glyph->text = ArrowFor(place);
}
