/*
 * Checks how the spawner fills the two teams, which templates it copies, and how the player's
 * vehicle is tied to the interface. Load builds the battle for a vehicle count, JoinMatch adds the
 * player's vehicle of the chosen kind, and Frames lets the change take effect before anything is
 * read. The slider, fire button and crosshairs belong to the scene and outlast a vehicle, so
 * several tests destroy one vehicle, join with another and look for traces of the first. The touch
 * tests put fingers on the screen and read the player's yaw, power and fire state.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "BattleSceneWorld.h"
#include "platform/core/Layers.h"
#include "platform/core/MathUtil.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "vehicles/Player.h"
#include "widgets/ButtonExtension.h"

namespace {

using Names = std::vector<std::string>;

// Both ends are included: Bots(1, 3) gives bot_1, bot_2 and bot_3.
Names Bots(int from, int to) {
    Names n;
    for (int id = from; id <= to; ++id)
        n.push_back("bot_" + std::to_string(id));
    return n;
}

class PlayerManagerTest : public BattleSceneWorld {};

TEST_F(PlayerManagerTest, TeamSizesFollowTheVehicleCount) {
    struct Case {
        int n;
        Names team0;
        Names team1;
    };
    // Each side gets half the count, rounded down, and the player takes one of team 0's places.
    // Five vehicles make two a side: bot_1 beside the player against bot_10 and bot_11. Team 1 is
    // numbered from 10 until team 0 needs that number: with 22, eleven a side, team 0 runs to
    // bot_10 and team 1 starts at bot_11.
    const Case cases[] = {
        {1, {}, {}},
        {2, {}, {"bot_10"}},
        {4, {"bot_1"}, {"bot_10", "bot_11"}},
        {5, {"bot_1"}, {"bot_10", "bot_11"}},
        {20, Bots(1, 9), Bots(10, 19)},
        {21, Bots(1, 9), Bots(10, 19)},
        {22, Bots(1, 10), Bots(11, 21)},  // team 1 counts on from team 0: no name on both sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Load(c.n);
        EXPECT_EQ(Team(0), c.team0);
        EXPECT_EQ(Team(1), c.team1);
        // Made anew for each case; insert reports false for a seat that is already taken.
        std::set<int> seats;
        for (Robot* r : world.FindObjectsOfType<Robot>()) {
            // Every robot has a seat of its own; the player's is never among them.
            EXPECT_NE(r->seat, Car::kPlayerSeat);
            EXPECT_TRUE(seats.insert(r->seat).second) << r->seat;
            const int team = r->GetTeamId();
            EXPECT_EQ(r->gameObject().layer, team == 0 ? Layers::Player : Layers::Enemy);
            EXPECT_EQ(r->gameObject().name, r->GetNickname());
            const glm::vec3 p = r->transform().position();
            EXPECT_GE(p.x, 50.0f);
            EXPECT_LE(p.x, 150.0f);
            // The teams line up on opposite sides, team 0 at z 20 looking towards +z and team 1 at
            // z 180 looking back.
            EXPECT_NEAR(p.z, team == 0 ? 20.0f : 180.0f, 0.5f);
            // Team 1 enters facing team 0.
            EXPECT_NEAR(r->transform().forward().z, team == 0 ? 1.0f : -1.0f, 1e-3f);
        }
    }
}

TEST_F(PlayerManagerTest, NoKindToDrawMeansNoRobotsAndThePlayerStillJoins) {
    Load(20, {});
    // Gives a late spawn time to show up before the world is found empty of robots.
    Frames(120);
    EXPECT_TRUE(world.FindObjectsOfType<Robot>().empty());
    spawner().JoinMatch(1);
    Frames(2);
    EXPECT_EQ(world.FindObjectsOfType<Player>().size(), 1u);
}

TEST_F(PlayerManagerTest, RobotTemplatesByKindAndTeam) {
    Load(1);
    // The meshes and materials a vehicle is drawn with: each team's tank has a paint of its own.
    const auto looks = [](const SceneObject& o) {
        // Compares by address, so two vehicles look the same only if they share the very same
        // meshes and materials, not merely equal ones.
        std::set<std::pair<const Mesh*, const Material*>> drawn;
        for (const MeshRenderer* r : o.GetComponentsInChildren<MeshRenderer>(true))
            drawn.emplace(r->GetComponent<MeshFilter>()->sharedMesh.get(), r->sharedMaterial.get());
        return drawn;
    };
    // Has to hold first: if both tanks looked alike, the loop below couldn't notice a copy made
    // from the wrong team's template.
    ASSERT_NE(looks(*spawner().tanks[0]), looks(*spawner().tanks[1]));
    for (int team : {0, 1}) {
        // Copies share their template's meshes and materials.
        SceneObject* tank = spawner().LiveRobot(1, "t", team);
        EXPECT_EQ(looks(*tank), looks(*spawner().tanks[static_cast<std::size_t>(team)])) << team;
    }
    // Any kind that is not 0 or 1 is a man.
    for (int kind : {-1, 2, 3}) {
        SceneObject* man = spawner().LiveRobot(kind, "m", 1);
        EXPECT_EQ(man->GetComponent<Car>()->type, 2) << kind;
    }
    EXPECT_EQ(spawner().LiveRobot(0, "c", 0)->GetComponent<Car>()->type, 0);
}

TEST_F(PlayerManagerTest, JoiningWiresTheControlsOfTheChosenKind) {
    Load(2);
    ASSERT_TRUE(spawner().chooseCarPannel->activeSelf());
    struct Case {
        int kind;
        bool slider;
    };
    // The cannon comes between two kinds without a slider, so the slider has to appear and then go
    // away again.
    for (Case c : {Case{1, false}, Case{0, true}, Case{2, false}}) {
        SCOPED_TRACE(c.kind);
        spawner().JoinMatch(c.kind);
        Frames(1);
        Player* p = nullptr;
        // Picks the vehicle by its kind instead of taking the first player found, so a leftover of
        // another kind can't pass for the new one.
        for (Player* candidate : world.FindObjectsOfType<Player>()) {
            if (candidate->type == c.kind)
                p = candidate;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(spawner().chooseCarPannel->activeSelf());
        EXPECT_FALSE(spawner().beginCam->activeSelf());
        EXPECT_EQ(spawner().power_slider->gameObject().activeSelf(), c.slider);
        // Exactly one of the three crosshairs is on, the one whose index is the kind.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(spawner().crosshairs[static_cast<std::size_t>(k)]->gameObject().activeSelf(),
                      k == c.kind);
        }
        EXPECT_EQ(p->crosshair.Get(), spawner().crosshairs[static_cast<std::size_t>(c.kind)].Get());
        EXPECT_EQ(p->hp_img.Get(), spawner().hp_img.Get());
        EXPECT_EQ(p->joystick.Get(), spawner().joystick.Get());
        EXPECT_EQ(p->shootCDImage->gameObject().name, "cooldown");
        EXPECT_EQ(p->GetNickname(), "Player");
        // Clears the way for the next round: the vehicle goes, the choice panel returns, and the
        // frame lets both take effect before the next JoinMatch.
        world.Destroy(&p->gameObject());
        spawner().ShowChooseCarPannel();
        Frames(1);
    }
}

TEST_F(PlayerManagerTest, BindingsOfAnEarlierVehicleNeverReachIt) {
    Load(2);
    // The event belongs to the button, not to a vehicle, so this reference stays good across both
    // joins.
    auto& press = spawner().openFire->GetComponent<ButtonExtension>()->onPress;
    Slider& slider = *spawner().power_slider;

    spawner().JoinMatch(0);
    Frames(1);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<Player> first(world.FindObjectOfType<Player>());
    world.Destroy(&first->gameObject());
    Frames(1);
    ASSERT_FALSE(first);

    spawner().ShowChooseCarPannel();
    spawner().JoinMatch(0);
    Frames(1);
    Player* second = world.FindObjectOfType<Player>();
    ASSERT_NE(second, nullptr);
    // One listener, not two: the first vehicle's binding is gone, and invoking the event can't
    // reach a destroyed object.
    EXPECT_EQ(press.listenerCount(), 1);
    EXPECT_EQ(slider.onValueChanged.listenerCount(), 1);
    press.Invoke();
    // Half of a cannon's full power of 30, hence the 15 expected below.
    slider.SetValue(0.5f);
    EXPECT_TRUE(second->IsAutoFire());
    EXPECT_FLOAT_EQ(second->GetPower(), 15.0f);
}

// Fingers on the battle's display of a 1920 x 1080 screen, as the interface and the player see them.
class ControlTouchTest : public BattleSceneWorld {
protected:
    // Loads a new battle with one robot in it and returns the player's vehicle. The reference is
    // good only until that vehicle is destroyed or another battle is loaded.
    Player& Join(int kind) {
        Load(2);
        spawner().JoinMatch(kind);
        Frames(2);
        return *world.FindObjectOfType<Player>();
    }
    glm::vec2 Centre(const Component& c) { return c.GetComponent<RectTransform>()->ScreenRect().center(); }
    float Yaw(const Player& p) { return p.transform().eulerAngles().y; }
    // A finger put down at `from` and dragged by `by` over ten frames, left down.
    void Drag(int finger, glm::vec2 from, glm::vec2 by) {
        // The finger rests for one frame at its starting point before it moves, so the press is
        // seen there and not somewhere along the drag.
        input.Down(finger, from);
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            input.Move(finger, from + by * (static_cast<float>(i) / 10.0f));
            Frames(1);
        }
    }
    // The signed turn by the shorter way round, in degrees, so that crossing north doesn't look
    // like a full circle. From 350 to 10 the difference is -340; adding 180 gives -160, which
    // wraps to 200, and taking 180 off leaves 20.
    static float Turned(float before, float after) {
        return MathUtil::Wrap360(after - before + 180.0f) - 180.0f;
    }
};

TEST_F(ControlTouchTest, DraggingThePowerSliderSetsThePowerAndNeverTurnsTheCannon) {
    Player& p = Join(0);
    Slider& slider = *spawner().power_slider;
    const glm::vec2 knob = Centre(*slider.handleRect);
    // 960 is the middle of the screen. The right half is also where a drag aims, so only here can
    // the test show that the slider keeps the finger to itself.
    ASSERT_GT(knob.x, 960.0f) << "the slider sits on the right half";
    float before = Yaw(p);
    Drag(0, knob, {100, 0});
    EXPECT_NEAR(Turned(before, Yaw(p)), 0.0f, 0.01f);
    EXPECT_GT(p.GetPower(), 20.5f);
    // The slider runs from 0 to 1 over a power of 0 to 30.
    EXPECT_FLOAT_EQ(p.GetPower(), 30.0f * slider.value());

    // A second finger that began on open ground on the right half still aims.
    before = Yaw(p);
    // Finger 0 is still down on the slider, so this also shows that one finger's use doesn't block
    // the other's.
    Drag(1, {1300, 650}, {100, 0});
    EXPECT_GT(Turned(before, Yaw(p)), 5.0f);
    input.Up(0, knob + glm::vec2(100, 0));
    input.Up(1, {1400, 650});
    Frames(2);
}

TEST_F(ControlTouchTest, AFingerHeldOnFireNeverAimsAndItsLiftEndsTheFire) {
    Player& p = Join(1);
    const glm::vec2 fire = Centre(*spawner().openFire);
    const float before = Yaw(p);
    // Moves the finger a little while it is down, since a still finger couldn't turn the vehicle
    // anyway.
    Drag(0, fire, {20, 20});
    EXPECT_TRUE(p.IsAutoFire());
    EXPECT_NEAR(Turned(before, Yaw(p)), 0.0f, 0.01f);
    input.Up(0, fire + glm::vec2(20, 20));
    Frames(2);
    EXPECT_FALSE(p.IsAutoFire());
}

TEST_F(ControlTouchTest, ANewCannonsSliderShowsItsOwnPower) {
    Player& first = Join(0);
    Slider& slider = *spawner().power_slider;
    // Leaves the shared slider at its end, a power of 30, so that a second cannon which merely
    // took over the old setting would be noticed.
    slider.SetValue(1.0f);
    ASSERT_FLOAT_EQ(first.GetPower(), 30.0f);
    world.Destroy(&first.gameObject());
    spawner().ShowChooseCarPannel();
    Frames(1);
    spawner().JoinMatch(0);
    Frames(2);
    Player& second = *world.FindObjectOfType<Player>();
    EXPECT_FLOAT_EQ(second.GetPower(), 20.0f);
    // The slider has moved back to the new cannon's own power: 20 of 30, about 0.667.
    EXPECT_NEAR(slider.value(), 20.0f / 30.0f, 1e-6f);
}

}  // namespace
