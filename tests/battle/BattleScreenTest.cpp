#include <gtest/gtest.h>

#include <algorithm>

#include "BattleSceneWorld.h"
#include "battle/Game.h"
#include "platform/camera/Camera.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicles/Bomb.h"
#include "vehicles/Explosion.h"
#include "vehicles/Player.h"
#include "vehicles/Robot.h"
#include "widgets/HitFeedback.h"
#include "widgets/LabelDeclutter.h"

namespace {

// The battle's display under fingers on a 1920 x 1080 screen.
class BattleScreenTest : public BattleSceneWorld {
protected:
    BattleScreenTest() {
        world.RegisterScene(0, [](World& w) { w.CreateObject("menu"); });
    }
    // An element of the display by name, shown or not.
    SceneObject* Named(const char* name) {
        SceneObject* o = Below(world.Find("Canvas")->transform(), name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    static SceneObject* Below(Transform& t, const std::string& name) {
        for (Transform* child : t.children()) {
            if (child->gameObject().name == name)
                return &child->gameObject();
            if (SceneObject* found = Below(*child, name))
                return found;
        }
        return nullptr;
    }
    void Tap(const char* name) {
        const glm::vec2 at = Named(name)->GetComponent<RectTransform>()->ScreenRect().center();
        input.Down(5, at);
        Frames(1);
        input.Up(5, at);
        Frames(2);
    }
    // Two blasts of a cannon shell fired by `shooter` in `seat` (of team 1 unless `layer` says), at
    // the player.
    void BlowUp(Player& p, const std::string& shooter, int layer = Layers::Enemy, int seat = 10) {
        SceneObject* blast = spawner()
                                 .cannons[0]
                                 ->GetComponent<Car>()
                                 ->bombPrefab->GetComponent<Bomb>()
                                 ->explosionPrefab.Get();
        for (int i = 0; i < 2; ++i) {
            SceneObject* e = world.Instantiate(*blast, p.transform().position(), glm::quat(1, 0, 0, 0));
            e->GetComponent<Explosion>()->source = shooter;
            e->GetComponent<Explosion>()->team = layer;
            e->GetComponent<Explosion>()->sourceSeat = seat;
            Frames(4);
        }
    }
};

TEST_F(BattleScreenTest, HomeAsksFirstAndWorksWhileTheVehicleChoiceIsShown) {
    Load(2);
    ASSERT_TRUE(spawner().chooseCarPannel->activeSelf());
    Tap("home");
    EXPECT_TRUE(Named("home_confirm")->activeSelf()) << "one tap on home only asks";
    EXPECT_EQ(world.activeScene(), 1);
    Tap("stay");
    EXPECT_FALSE(Named("home_confirm")->activeSelf());
    EXPECT_EQ(world.activeScene(), 1);
    EXPECT_TRUE(Game::instance);

    Tap("home");
    Tap("leave");
    EXPECT_EQ(world.activeScene(), 0);
    EXPECT_FALSE(Game::instance);
}

TEST_F(BattleScreenTest, DeathShowsTheKillerAndCountsDownToTheVehicleChoice) {
    Load(2, {1});
    spawner().JoinMatch(1);
    Frames(120 * 4);  // down from the drop
    Player& me = *world.FindObjectOfType<Player>();
    SceneObject* notice = Named("death_notice");
    EXPECT_FALSE(notice->activeSelf());
    BlowUp(me, "bot_10");
    ASSERT_FALSE(me.IsAlive());
    EXPECT_TRUE(notice->activeSelf());
    Text& killer = *notice->transform().Find("killer")->gameObject().GetComponent<Text>();
    Text& countdown = *notice->transform().Find("countdown")->gameObject().GetComponent<Text>();
    EXPECT_EQ(killer.text, "击毁者：bot_10");
    EXPECT_EQ(killer.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(countdown.text, "5 秒后重新选择载具");
    // The player's own health bar stays on the screen, empty.
    EXPECT_TRUE(Named("health")->activeInHierarchy());
    EXPECT_TRUE(spawner().hp_img->gameObject().activeInHierarchy());
    EXPECT_EQ(spawner().hp_img->fillAmount, 0.0f);
    // The view stays steady over the wreck while the parts fall away.
    const Transform& eye = Camera::main()->transform();
    const glm::vec3 eyeAt = eye.position();
    const glm::quat eyeTurn = eye.rotation();
    Frames(120 * 2 + 60);
    EXPECT_EQ(countdown.text, "3 秒后重新选择载具");
    EXPECT_LT(glm::distance(eye.position(), eyeAt), 1.0f);  // the freed parts nudge the wreck a little
    EXPECT_GT(std::abs(glm::dot(eye.rotation(), eyeTurn)), 0.9999f);
    EXPECT_FALSE(spawner().chooseCarPannel->activeSelf());
    Frames(120 * 3);
    EXPECT_TRUE(spawner().chooseCarPannel->activeSelf());
    EXPECT_FALSE(notice->activeSelf());
}

TEST_F(BattleScreenTest, DeathByTheirOwnShellTellsThePlayerSo) {
    struct Case {
        const char* shooter;
        int layer;
        int seat;
        const char* says;
        glm::vec4 color;
    };
    for (const Case& c : {Case{"bot_10", Layers::Enemy, 10, "击毁者：bot_10", {1, 0, 0, 1}},
                          Case{"bot_1", Layers::Player, 1, "击毁者：bot_1", {0, 1, 0, 1}},
                          Case{"Player", Layers::Player, Car::kPlayerSeat, "你击毁了自己", {0, 1, 0, 1}}}) {
        SCOPED_TRACE(c.shooter);
        Load(2, {1});
        spawner().JoinMatch(1);
        Frames(120 * 4);
        BlowUp(*world.FindObjectOfType<Player>(), c.shooter, c.layer, c.seat);
        const Text& killer =
            *Named("death_notice")->transform().Find("killer")->gameObject().GetComponent<Text>();
        EXPECT_EQ(killer.text, c.says);
        EXPECT_EQ(killer.color, c.color);
        // The controller outlives scene loads: the next battle needs one of its own.
        world.DestroyImmediate(&Game::instance->gameObject());
    }
}

// A blow at the player shows a ring round the crosshair, with an arrow on it towards the blow,
// and the ring follows the crosshair while it is shown.
TEST_F(BattleScreenTest, ABlowIsMarkedOnARingRoundTheCrosshairTowardsWhereItCameFrom) {
    Load(2, {1});
    spawner().JoinMatch(1);
    Frames(120 * 4);
    Player& me = *world.FindObjectOfType<Player>();
    RectTransform& crosshair = *Named("crosshair_1")->GetComponent<RectTransform>();
    // Where the gun points, off the screen's middle: the ring must find it there.
    me.gun->SetLocalEulerAngles({-8.0f, 0.0f, 0.0f});
    Frames(2);
    ASSERT_GT(glm::length(crosshair.anchoredPosition), 50.0f);
    const Transform& eye = Camera::main()->transform();
    const glm::vec3 ahead = glm::normalize(glm::vec3(eye.forward().x, 0, eye.forward().z));
    const glm::vec3 right{ahead.z, 0, -ahead.x};
    struct Case {
        const char* from;
        glm::vec3 direction;
        glm::vec2 onScreen;
        const char* arrow;
    };
    for (const Case& c : {Case{"ahead", ahead, {0, 1}, "↑"}, Case{"right", right, {1, 0}, "→"},
                          Case{"behind", -ahead, {0, -1}, "↓"}, Case{"left", -right, {-1, 0}, "←"}}) {
        SCOPED_TRACE(c.from);
        Car::onStruck.Invoke(&me, 10, eye.position() + 20.0f * c.direction);
        Frames(1);
        SceneObject* ring = Named("damage_ring");
        ASSERT_TRUE(ring && ring->activeInHierarchy());
        const Rect r = ring->GetComponent<RectTransform>()->ScreenRect();
        const glm::vec2 centre = r.center();
        EXPECT_LT(glm::distance(centre, crosshair.ScreenRect().center()), 1.0f) << "round the crosshair";
        const RectTransform& mark = *Named("damage_mark")->GetComponent<RectTransform>();
        const glm::vec2 out = mark.ScreenRect().center() - centre;
        EXPECT_NEAR(glm::length(out), 0.5f * r.width, 1.0f) << "on the ring";
        EXPECT_GT(glm::dot(glm::normalize(out), c.onScreen), 0.98f);
        EXPECT_EQ(mark.gameObject().GetComponent<Text>()->text, c.arrow);
    }
    // The gun lifts further while the ring is shown: the ring goes with the crosshair.
    me.gun->SetLocalEulerAngles({-14.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_LT(glm::distance(Named("damage_ring")->GetComponent<RectTransform>()->ScreenRect().center(),
                            crosshair.ScreenRect().center()),
              1.0f);
    Frames(static_cast<int>(120 * HitFeedback::kDamageMarkSeconds) + 2);
    EXPECT_FALSE(Named("damage_ring")->activeInHierarchy());
}

// Within 10 units of the field's edge the player is warned that the vehicle is about to leave it.
TEST_F(BattleScreenTest, NearTheFieldsEdgeThePlayerIsWarned) {
    Load(2, {1});
    spawner().JoinMatch(1);
    Frames(120 * 4);
    Player& me = *world.FindObjectOfType<Player>();
    struct Case {
        glm::vec2 at;  // x and z on the 200 x 200 field
        bool warned;
    };
    for (const Case& c : {Case{{100, 100}, false}, Case{{5, 100}, true}, Case{{100, 195}, true},
                          Case{{191, 50}, true}, Case{{12, 188}, false}, Case{{100, 8}, true}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        me.transform().SetPosition({c.at.x, 40.0f, c.at.y});
        Frames(2);
        SceneObject* warning = Named("edge_warning");
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->activeInHierarchy(), c.warned);
        EXPECT_EQ(warning->GetComponent<Text>()->text, "即将离开战场");
    }
}

// Each kind's crosshair (and the cannon's power slider) shows while the vehicle lives, and
// neither stays over its wreck nor behind the vehicle choice that follows.
class AimingAidsTest : public BattleScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(AimingAidsTest, GoWithTheVehicle) {
    const int kind = GetParam();
    Load(2, {1});
    spawner().JoinMatch(kind);
    Frames(120 * 4);
    Player& me = *world.FindObjectOfType<Player>();
    SceneObject& crosshair = spawner().crosshairs[static_cast<std::size_t>(kind)]->gameObject();
    SceneObject& slider = spawner().power_slider->gameObject();
    ASSERT_TRUE(crosshair.activeInHierarchy());
    EXPECT_EQ(slider.activeInHierarchy(), kind == 0);
    BlowUp(me, "bot_10");
    ASSERT_FALSE(me.IsAlive());
    EXPECT_FALSE(crosshair.activeInHierarchy()) << "over the wreck";
    EXPECT_FALSE(slider.activeInHierarchy()) << "over the wreck";
    Frames(static_cast<int>(120 * Car::kRebirthDelay) + 10);
    ASSERT_TRUE(spawner().chooseCarPannel->activeSelf());
    for (const Ref<Transform>& c : spawner().crosshairs)
        EXPECT_FALSE(c->gameObject().activeInHierarchy()) << "behind the choice";
    EXPECT_FALSE(slider.activeInHierarchy()) << "behind the choice";
}

INSTANTIATE_TEST_SUITE_P(Kinds, AimingAidsTest, ::testing::Values(0, 1, 2));

// Labels never hide each other, so two that meet on the screen would read as one name (the
// "bot_bot_8" a player saw): the nearer shows and the farther waits until they part. A label
// behind the camera stays as it is and hides nothing.
TEST_F(BattleScreenTest, LabelsThatMeetOnTheScreenShowTheNearerOnly) {
    Load(4, {1});
    spawner().chooseCarPannel->SetActive(false);
    const Transform& eye = Camera::main()->transform();
    const glm::vec3 right = glm::normalize(glm::cross(eye.forward(), glm::vec3(0, 1, 0)));
    std::vector<Robot*> robots = world.FindObjectsOfType<Robot>();
    ASSERT_EQ(robots.size(), 3u);
    auto place = [&](Robot* r, float ahead, float aside) {
        r->GetComponent<Rigidbody>()->useGravity = false;
        r->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
        r->transform().SetPosition(eye.position() + eye.forward() * ahead + right * aside);
    };
    auto shown = [](Robot* r) { return r->GetCanvas()->gameObject().GetComponent<Canvas>()->enabled; };
    struct Case {
        float nearAside, farAside;
        bool farShown;
    };
    for (const Case& c : {Case{0.0f, 0.6f, false}, Case{0.0f, -0.9f, false}, Case{0.0f, 8.0f, true}}) {
        place(robots[0], 30.0f, c.nearAside);
        place(robots[1], 31.5f, c.farAside);
        place(robots[2], -20.0f, 0.0f);
        Frames(static_cast<int>(120 * LabelDeclutter::kInterval) + 2);
        EXPECT_TRUE(shown(robots[0])) << c.farAside;
        EXPECT_EQ(shown(robots[1]), c.farShown) << c.farAside;
        EXPECT_TRUE(shown(robots[2])) << c.farAside;
    }
}

TEST_F(BattleScreenTest, TheCrosshairSitsOnTheScreenOverWhatTheMuzzleLooksAt) {
    Load(2, {1});
    spawner().JoinMatch(1);
    Frames(120 * 4);  // down from the drop and settled
    Player& me = *world.FindObjectOfType<Player>();
    // Held where it stands: on a slope it would still creep, and the view with it.
    Rigidbody& body = *me.GetComponent<Rigidbody>();
    body.useGravity = false;
    body.SetVelocity({0, 0, 0});
    Frames(2);
    const glm::vec3 muzzle = me.MuzzlePosition(), ahead = me.GetGunShootFx();
    SceneObject* enemy = world.CreateObject("enemy");
    enemy->layer = Layers::Enemy;
    enemy->AddComponent<BoxCollider>()->size = {4, 4, 1};
    // Off the view's centre, so a crosshair placed on the wrong scale shows; short of any hill.
    RaycastHit ground;
    const float clear =
        Physics::Raycast(muzzle, ahead, ground, Physics::kMaxRayDistance) ? ground.distance : 100.0f;
    enemy->transform().SetPosition(muzzle + ahead * std::min(12.0f, clear - 1.0f));
    Frames(6);  // past a physics step, which brings the box into the ray's world
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(muzzle, ahead, hit, Physics::kMaxRayDistance));
    ASSERT_EQ(hit.gameObject, enemy);
    const glm::vec3 seen = Camera::main()->WorldToScreenPoint(hit.point);
    Transform& crosshair = *spawner().crosshairs[1];
    const glm::vec2 at = crosshair.gameObject().GetComponent<RectTransform>()->ScreenRect().center();
    ASSERT_GT(glm::length(glm::vec2(seen) - glm::vec2(960, 540)), 30.0f) << "the hit lies off the centre";
    EXPECT_NEAR(at.x, seen.x, 3.0f);
    EXPECT_NEAR(at.y, seen.y, 3.0f);
    EXPECT_EQ(crosshair.gameObject().GetComponentInChildren<Image>()->color, glm::vec4(1, 0, 0, 1));
}

}  // namespace
