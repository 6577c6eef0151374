/*
 * Tests what happens to a vehicle from its first damage to its replacement: health loss, death,
 * the kill feed, scattered parts and rebirth. The fixture builds the referee, feed and spawner in
 * a simulated world. Tests then place real shells or blasts on a vehicle and step frames so that
 * the contact deals the damage. Results are read back from the vehicle, the feed rows and the
 * score. World time matters throughout: a wreck stays for about five seconds after death, and
 * pointers to it must not be used after that.
 */
#include <gtest/gtest.h>

#include "vehicles/VehicleWorld.h"

#include "battle/DataManager.h"
#include "battle/Game.h"
#include "battle/PlayerManager.h"
#include "content/VehicleDressing.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/Text.h"
#include "vehicles/Bomb.h"
#include "vehicles/Explosion.h"
#include "vehicles/Player.h"
#include "vehicles/Robot.h"

namespace {

// The referee with its kill feed and the spawner with the vehicle templates; robots come only
// from rebirth.
class DamageTest : public VehicleWorld {
protected:
    // The order matters. The data manager, feed and score labels exist before the first frame
    // runs, and the robot type list is emptied before the spawner is created, so the spawner's
    // first frame already finds it empty.
    DamageTest() {
        Sounds();
        data = world.CreateObject("DataManager")->AddComponent<DataManager>();
        RectTransform* feed = RectTransform::Create(world, "count_lines");
        // These two rows serve as the templates that new feed rows are told apart by. In each, the
        // killer text is created before the victim text, and Reports() relies on that order.
        for (const char* n : {"count_line_1", "count_line_2"}) {
            RectTransform* row = RectTransform::Create(world, n, &feed->transform());
            for (const char* t : {"killer", "victim"})
                RectTransform::Create(world, t, &row->transform())->gameObject().AddComponent<Text>();
        }
        game = world.CreateObject("Game")->AddComponent<Game>();
        for (Ref<Text>* label : {&game->score_text, &game->item_score_1, &game->item_score_2})
            *label = world.CreateObject("label")->AddComponent<Text>();
        Frames(1);
        data->robotCanTypes.clear();
        spawner = world.CreateObject("PlayerManager")->AddComponent<PlayerManager>();
        spawner->chooseCarPannel = world.CreateObject("panel");
        spawner->beginCam = world.CreateObject("beginCam");
        for (SceneObject* t : templates.cannons)
            spawner->cannons.push_back(t);
        for (SceneObject* t : templates.tanks)
            spawner->tanks.push_back(t);
        for (SceneObject* t : templates.mans)
            spawner->mans.push_back(t);
        spawner->canvasPrefab = &templates.canvasPrefab->transform();
        Frames(1);
        // Hidden after the spawner's first frame, so that a panel seen active later must have been
        // shown by a rebirth.
        spawner->chooseCarPannel->SetActive(false);
        feedRoot = feed;
    }

    // One feed row as plain values, so a test can keep it while the world moves on. The flag is
    // true for a row cloned from count_line_1, which direct hits use, and false for explosion
    // kills.
    struct Report {
        std::string killer, victim;
        bool direct;
        glm::vec4 killerColour, victimColour;
    };
    // Kill-feed rows added after the two row templates.
    std::vector<Report> Reports() const {
        std::vector<Report> out;
        for (int i = 2; i < feedRoot->transform().childCount(); ++i) {
            SceneObject& row = feedRoot->transform().GetChild(i)->gameObject();
            // Passing true takes in inactive texts as well. Index 0 is the killer and index 1 the
            // victim, following the order of creation in the constructor.
            std::vector<Text*> t = row.GetComponentsInChildren<Text>(true);
            out.push_back(
                {t[0]->text, t[1]->text, row.name.rfind("count_line_1", 0) == 0, t[0]->color, t[1]->color});
        }
        return out;
    }

    // A shell or explosion from a shooter on `layer` in `seat`, placed on the vehicle so its contact
    // begins.
    SceneObject* Shot(SceneObject* templ, Car* at, const std::string& source, int layer, int seat = 50) {
        // Works for either template: whichever of the two components the clone carries gets the
        // shooter's name, seat and layer. These are set before the next frame, so the contact
        // already sees them. The caller must step frames for any damage to happen.
        SceneObject* o = world.Instantiate(*templ, at->transform().position() + glm::vec3(0, 0.6f, 0),
                                           glm::quat(1, 0, 0, 0));
        if (auto* b = o->GetComponent<Bomb>()) {
            b->source = source;
            b->sourceSeat = seat;
            b->team = layer;
        }
        if (auto* e = o->GetComponent<Explosion>()) {
            e->source = source;
            e->sourceSeat = seat;
            e->team = layer;
        }
        return o;
    }
    // A direct hit by this shell takes 20 health, so five kill from 100. The explosion from the
    // cannon's shell takes 50, so two are enough.
    SceneObject* ShellTemplate() { return templates.tanks[0]->GetComponent<Car>()->bombPrefab.Get(); }
    SceneObject* BlastTemplate() {
        return templates.cannons[0]
            ->GetComponent<Car>()
            ->bombPrefab->GetComponent<Bomb>()
            ->explosionPrefab.Get();
    }

    // Plain pointers to objects that live in the world; the fixture does not delete them.
    DataManager* data = nullptr;
    Game* game = nullptr;
    PlayerManager* spawner = nullptr;
    RectTransform* feedRoot = nullptr;
};

TEST_F(DamageTest, FiveDirectHitsKillAndReportTheLastOnce) {
    Floor();
    Robot* r = Spawn<Robot>(templates.tanks[1], {100, 0.05f, 100}, 1, "bot_10");
    Frames(30);
    Image* bar = r->hp_img.Get();
    // Health runs 80, 60, 40, 20, 0, so the fifth hit kills. The sixth strikes the wreck and must
    // cause neither a hit sound nor a second feed row.
    for (int hit = 1; hit <= 6; ++hit) {
        SCOPED_TRACE(hit);
        // Silence everything first, so that a playing hit sound can only come from this pass and
        // not from the previous shell.
        for (AudioSource* s : world.FindObjectsOfType<AudioSource>())
            s->Stop();
        Shot(ShellTemplate(), r, "bot_1", Layers::Player);
        Frames(3);
        if (hit <= 5) {
            EXPECT_FLOAT_EQ(r->GetHealth(), 100.0f - 20.0f * hit);
            EXPECT_FLOAT_EQ(bar->fillAmount, r->GetHealth() / 100.0f);
            EXPECT_TRUE(IsPlaying("hit"));
        } else {
            EXPECT_FALSE(IsPlaying("hit"));
        }
        EXPECT_EQ(r->IsAlive(), hit < 5);
    }
    const std::vector<Report> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].killer, "bot_1");
    EXPECT_EQ(reports[0].victim, "bot_10");
    EXPECT_TRUE(reports[0].direct);
    // Green stands for the player's side and red for the enemy's: the shot came from the Player
    // layer and the victim is on team 1.
    EXPECT_EQ(reports[0].killerColour, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(reports[0].victimColour, glm::vec4(1, 0, 0, 1));
    // The bar and its frame hide; the name stays.
    EXPECT_FALSE(r->GetCanvas()->GetChild(1)->gameObject().activeSelf());
    EXPECT_TRUE(r->GetCanvas()->GetChild(0)->gameObject().activeSelf());
}

TEST_F(DamageTest, TwoExplosionsKillAndReportTheShootersTeam) {
    struct Case {
        int shooterLayer;
        int victimTeam;
        glm::vec4 killerColour;
    };
    // The victim is on team 0 both times and only the shooter's layer changes. The second case has
    // both on the same side, which shows that the killer's colour follows the shooter's layer and
    // is not simply the opposite of the victim's.
    for (const Case c : {Case{Layers::Enemy, 0, {1, 0, 0, 1}}, Case{Layers::Player, 0, {0, 1, 0, 1}}}) {
        Robot* r = Spawn<Robot>(templates.cannons[0], {100, 50, 100}, c.victimTeam, "bot_2");
        // There is no floor in this test, so without gravity the robot hangs where the blasts are
        // placed.
        r->GetComponent<Rigidbody>()->useGravity = false;
        Frames(1);
        // Rows from the earlier case stay in the feed, so the check is for one more row rather
        // than for a total.
        const std::size_t before = Reports().size();
        for (int blast = 1; blast <= 2; ++blast) {
            SceneObject* e = Shot(BlastTemplate(), r, "bot_11", c.shooterLayer);
            Frames(2);
            // Each blast is removed before the next is placed, so the second 50 points come from a
            // new explosion's contact.
            world.Destroy(e);
            Frames(2);
            EXPECT_FLOAT_EQ(r->GetHealth(), 100.0f - 50.0f * blast);
        }
        EXPECT_FALSE(r->IsAlive());
        const std::vector<Report> reports = Reports();
        ASSERT_EQ(reports.size(), before + 1);
        EXPECT_FALSE(reports.back().direct);
        EXPECT_EQ(reports.back().killer, "bot_11");
        EXPECT_EQ(reports.back().killerColour, c.killerColour);
        EXPECT_EQ(reports.back().victimColour, glm::vec4(0, 1, 0, 1));
        world.DestroyImmediate(&r->gameObject());
    }
}

TEST_F(DamageTest, DeadLineKillsWithoutAReportAndLeavesTheBarShown) {
    Robot* r = Spawn<Robot>(templates.mans[0], {100, 50, 100}, 0, "bot_3");
    SceneObject* line = world.CreateObject("DeadLine");
    line->tag = "DeadLine";
    // The box is 1 high and centred at 40, so its top is at 40.5 and the robot drops onto it from
    // 50. Three seconds cover the fall yet end before the wreck is replaced, so the robot pointer
    // is still valid below.
    line->AddComponent<BoxCollider>()->size = {20, 1, 20};
    line->transform().SetPosition({100, 40, 100});
    Seconds(3.0f);
    EXPECT_FALSE(r->IsAlive());
    EXPECT_EQ(r->GetHealth(), 0.0f);
    EXPECT_EQ(r->hp_img->fillAmount, 0.0f);
    EXPECT_TRUE(r->GetCanvas()->GetChild(1)->gameObject().activeSelf());
    EXPECT_TRUE(Reports().empty());
    // A dead man plays his fall; only his own node leaves his side's layer.
    EXPECT_TRUE(r->GetComponent<Animator>()->enabled);
    EXPECT_EQ(r->gameObject().layer, Layers::Default);
    EXPECT_EQ(r->gun->gameObject().layer, Layers::Player);
}

TEST_F(DamageTest, RebirthBringsBackTheSameRobotAndClearsTheWreck) {
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        SceneObject* templ = kind == 0   ? templates.cannons[0]
                             : kind == 1 ? templates.tanks[1]
                                         : templates.mans[0];
        Robot* r = Spawn<Robot>(templ, {100, 50, 100}, 1, "bot_12");
        // Copied now because the robot is destroyed before the seat is compared with that of its
        // successor.
        const int seat = r->seat;
        r->GetComponent<Rigidbody>()->useGravity = false;
        Frames(1);
        SceneObject* e = Shot(BlastTemplate(), r, "Player", Layers::Player, Car::kPlayerSeat);
        Frames(2);
        world.Destroy(e);
        Frames(2);
        e = Shot(BlastTemplate(), r, "Player", Layers::Player, Car::kPlayerSeat);
        Frames(2);
        world.Destroy(e);
        ASSERT_FALSE(r->IsAlive());
        // A Ref turns false once its object is destroyed, so it can be tested after the wreck is
        // gone, which the raw robot pointer cannot.
        Ref<SceneObject> wreck = &r->gameObject();
        std::vector<Ref<SceneObject>> debris;
        // Thrown parts are recognised by what they have become: unparented bodies on the Default
        // layer that are neither templates nor the wreck itself.
        for (const auto& o : world.objects()) {
            if (!o->isTemplate() && o->layer == Layers::Default && o->GetComponent<Rigidbody>() &&
                o.get() != wreck.Get() && !o->transform().parent())
                debris.emplace_back(o.get());
        }
        if (kind != 2) {
            EXPECT_GE(debris.size(), 5u);
            for (Transform* t : r->transform().children())
                EXPECT_EQ(t->gameObject().layer, Layers::Default);
        }
        // The two waits add up to 5.1 seconds and bracket the five-second limit: the wreck must
        // still exist after 4.9 and be gone, with its debris, after 0.2 more.
        Seconds(4.9f);
        EXPECT_TRUE(wreck);
        Seconds(0.2f);
        EXPECT_FALSE(wreck);
        for (const Ref<SceneObject>& d : debris)
            EXPECT_FALSE(d) << d->name;
        std::vector<Robot*> robots = world.FindObjectsOfType<Robot>();
        ASSERT_EQ(robots.size(), 1u);
        EXPECT_EQ(robots[0]->gameObject().name, "bot_12");
        EXPECT_EQ(robots[0]->GetNickname(), "bot_12");
        EXPECT_EQ(robots[0]->seat, seat);
        EXPECT_EQ(robots[0]->type, kind);
        EXPECT_EQ(robots[0]->GetTeamId(), 1);
        EXPECT_EQ(robots[0]->gameObject().layer, Layers::Enemy);
        // Removed at once, since the next pass expects to find exactly one robot in the world.
        world.DestroyImmediate(&robots[0]->gameObject());
    }
    // The player's score: two enemies killed by the player's seat per kind.
    EXPECT_EQ(game->GetScore(), 30);
}

// The dressed game vehicles: a wreck throws off its parts, each a box around its own model, and
// nothing else; the player's chase camera stays on the wreck.
TEST_F(DamageTest, AWreckThrowsOnlyItsPartsAndTheCameraStays) {
    // Must come before any vehicle is made, because the clones take their models from the
    // templates.
    DressVehicleTemplates(world, templates);
    Floor();
    // A camera for the robots' labels to face while they live.
    SceneObject* eye = world.CreateObject("Eye");
    eye->transform().SetPosition({90, 10, 80});
    eye->AddComponent<Camera>()->isMain = true;
    for (SceneObject* templ :
         {templates.cannons[0], templates.tanks[0], templates.player[0], templates.player[1]}) {
        SCOPED_TRACE(templ->name);
        const bool player = templ->GetComponent<Player>() != nullptr;
        Car* car =
            player ? world.Instantiate(*templ, {100, 0.05f, 100}, glm::quat(1, 0, 0, 0))->GetComponent<Car>()
                   : Spawn<Robot>(templ, {100, 0.05f, 100}, 1, "bot_10");
        Frames(30);
        Camera* chase = car->GetComponentInChildren<Camera>();
        EXPECT_EQ(chase != nullptr, player);
        // The view is saved before the blasts so that it can be compared with the view from the
        // wreck.
        const glm::quat view = chase ? chase->transform().rotation() : glm::quat(1, 0, 0, 0);
        for (int blast = 0; blast < 2; ++blast) {
            SceneObject* e = Shot(BlastTemplate(), car, "bot_1", Layers::Player);
            Frames(2);
            world.Destroy(e);
        }
        ASSERT_FALSE(car->IsAlive());
        Ref<SceneObject> wreck = &car->gameObject();
        std::vector<Ref<SceneObject>> debris;
        for (const auto& o : world.objects()) {
            // No frame has run since the last explosion was marked for destruction, so it can
            // still be listed here and has to be left out by its component.
            if (!o->isTemplate() && o->GetComponent<Rigidbody>() && o.get() != wreck.Get() &&
                !o->GetComponent<Explosion>() && !o->transform().parent())
                debris.emplace_back(o.get());
        }
        // Shield or turret, barrel, four wheels, and a robot's label.
        EXPECT_EQ(debris.size(), player ? 6u : 7u);
        Ref<SceneObject> label;
        for (const Ref<SceneObject>& d : debris) {
            const auto* filter = d->GetComponent<MeshFilter>();
            // The label is the one thrown piece without a mesh filter, so it has no model to
            // measure its box against.
            if (!filter) {
                label = d;
                continue;
            }
            const auto* box = d->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_LT(glm::length(box->size - filter->sharedMesh->bounds().size()), 1e-4f) << d->name;
        }
        Seconds(2.0f);
        // The thrown label tumbles and comes to rest like the other parts.
        if (label) {
            EXPECT_TRUE(label->GetComponent<Rigidbody>()->IsSleeping());
        }
        if (chase) {
            // Still on the wreck, which the blast may shove but never tumbles.
            EXPECT_EQ(chase->transform().parent(), &car->transform());
            // For unit quaternions this product is the cosine of half the angle between them, so
            // 0.9999 allows a turn of about 1.6 degrees. The absolute value is needed because a
            // quaternion and its negative are the same rotation.
            EXPECT_GT(std::abs(glm::dot(chase->transform().rotation(), view)), 0.9999f);
        }
        Seconds(3.1f);
        EXPECT_FALSE(wreck);
        for (const Ref<SceneObject>& d : debris)
            EXPECT_FALSE(d);
        // A killed robot has been reborn by now; it is cleared so that it cannot affect the next
        // vehicle's pass.
        for (Robot* r : world.FindObjectsOfType<Robot>())
            world.DestroyImmediate(&r->gameObject());
    }
}

TEST_F(DamageTest, PlayerRebirthShowsTheChoiceAndDeadControlsIgnoreStaleBindings) {
    Floor();
    SceneObject* o = world.Instantiate(*templates.player[0], {100, 0.05f, 20}, glm::quat(1, 0, 0, 0));
    Player* p = o->GetComponent<Player>();
    p->crosshair = Crosshair();
    p->hp_img = world.CreateObject("hp")->AddComponent<Image>();
    Event<> press;
    Event<float> slider;
    // The bindings are made while the player lives and are never removed by the test, so they
    // outlast its death.
    press.AddListener(p, &Player::OpenAutoFire);
    slider.AddListener(p, &Player::ChangePower);
    Frames(2);
    for (int i = 0; i < 5; ++i) {
        Shot(ShellTemplate(), p, "bot_10", Layers::Enemy);
        Frames(3);
    }
    ASSERT_FALSE(p->IsAlive());
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].victim, "Player");
    EXPECT_EQ(Reports()[0].killerColour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(p->hp_img->fillAmount, 0.0f);
    // Both events fire while the wreck still exists. The dead player must ignore them: auto fire
    // stays off and power stays at 20.
    press.Invoke();
    slider.Invoke(1.0f);
    EXPECT_FALSE(p->IsAutoFire());
    EXPECT_EQ(p->GetPower(), 20.0f);
    EXPECT_FALSE(spawner->chooseCarPannel->activeSelf());
    // The player pointer must not be used past this wait. The panel appears only now, and the zero
    // listener count shows that the old binding has been dropped.
    Seconds(5.1f);
    EXPECT_TRUE(spawner->chooseCarPannel->activeSelf());
    EXPECT_EQ(press.listenerCount(), 0);
}

}  // namespace
