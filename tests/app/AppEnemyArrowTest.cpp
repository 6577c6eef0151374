#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "platform/camera/Camera.h"
#include "platform/core/Random.h"
#include "platform/render/AdOverlayLayout.h"
#include "vehicles/Player.h"
#include "vehicles/Robot.h"

namespace {

// The arrow towards the nearest enemy out of view, with that enemy stood all around the player
// (every 15 degrees about it, below, level and above the view), at a phone's size and a wide
// screen's, for the cannon (its power slider shown): the arrow lies on the screen, clear of every
// control, HUD element and the banner, and on the enemy's side of the middle.
class AppEnemyArrowTest : public AppFixture {};

TEST_F(AppEnemyArrowTest, ArrowKeepsOutOfTheControlsAndTheHud) {
    Random::InitState(4);
    Start(AppOptions{});
    DataManager::instance->playerNum = 4;
    const char* keepOut[] = {"home",  "health",      "pause",    "fps",  "team_scores",
                             "score", "count_lines", "joystick", "fire", "power"};
    for (const glm::ivec2 size : {glm::ivec2(844, 390), glm::ivec2(1280, 720)}) {
        const std::string where = std::to_string(size.x) + "x" + std::to_string(size.y);
        app.window().Resize(size.x, size.y);
        EnterBattle(0, "choose_cannon");
        for (int i = 0; i < 600 && !app.ads().CurrentBanner().visible; ++i)
            Frames(1);
        Frames(30);
        app.world().clock().timeScale = 0.0f;
        const Player* me = app.world().FindObjectOfType<Player>();
        ASSERT_NE(me, nullptr);
        std::vector<Robot*> enemies;
        for (Robot* r : app.world().FindObjectsOfType<Robot>())
            if (r->GetTeamId() != me->GetTeamId())
                enemies.push_back(r);
        ASSERT_FALSE(enemies.empty());
        for (std::size_t i = 1; i < enemies.size(); ++i)
            enemies[i]->transform().SetPosition(me->transform().position() + glm::vec3(0, -500.0f - i, 0));
        const Camera* camera = Camera::main();
        const glm::vec3 eye = camera->transform().position();
        const AdOverlayLayout adverts(app.window().drawableWidth(), app.window().drawableHeight());
        const Rect banner = adverts.Banner(app.ads().CurrentBanner());
        int shown = 0;
        for (const float pitch : {-50.0f, 0.0f, 50.0f}) {
            for (int yaw = 0; yaw < 360; yaw += 15) {
                const float a = glm::radians(static_cast<float>(yaw)), p = glm::radians(pitch);
                const glm::vec3 dir{std::cos(p) * std::sin(a), std::sin(p), std::cos(p) * std::cos(a)};
                enemies.front()->transform().SetPosition(eye + dir * 60.0f);
                Frames(1);
                SceneObject* o = app.world().Find("enemy_arrow");
                if (!o)
                    continue;
                const RectTransform* arrow = o->GetComponent<RectTransform>();
                ++shown;
                const Rect r = arrow->ScreenRect();
                SCOPED_TRACE(where + " yaw " + std::to_string(yaw) + " pitch " + std::to_string(pitch));
                EXPECT_GE(r.x, 0.0f);
                EXPECT_GE(r.y, 0.0f);
                EXPECT_LE(r.max().x, static_cast<float>(size.x));
                EXPECT_LE(r.max().y, static_cast<float>(size.y));
                EXPECT_FALSE(r.Overlaps(banner)) << "under the banner";
                for (const char* name : keepOut) {
                    if (SceneObject* e = app.world().Find(name)) {
                        EXPECT_FALSE(r.Overlaps(e->GetComponent<RectTransform>()->ScreenRect()))
                            << "over " << name;
                    }
                }
                // On the enemy's side: the arrow's offset from the middle points the way it does.
                const glm::vec3 v = camera->WorldToViewportPoint(eye + dir * 60.0f);
                glm::vec2 towards{v.x - 0.5f, v.y - 0.5f};
                if (v.z < 0.0f)
                    towards = -towards;
                const glm::vec2 offset = r.center() - glm::vec2(size) * 0.5f;
                EXPECT_GT(glm::dot(glm::normalize(offset), glm::normalize(towards * glm::vec2(size))), 0.99f);
            }
        }
        EXPECT_GT(shown, 40) << where << ": the enemy was out of view for most directions";
    }
}

}  // namespace
