#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BattleSceneWorld.h"
#include "platform/camera/Camera.h"
#include "platform/core/MathUtil.h"
#include "platform/input/Screen.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DrawList.h"
#include "platform/render/GroundTilt.h"
#include "platform/render/MeshFilter.h"
#include "platform/terrain/Terrain.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/Bomb.h"
#include "vehicles/Player.h"
#include "widgets/TrajectoryPreview.h"

namespace {

// The player's cannon on sloping ground, seen through its chase camera on a 1920 x 1080 screen:
// the shell, the trajectory's dots and the view must all agree with the barrel the renderer draws.
class BarrelLineTest : public BattleSceneWorld {
protected:
    // The cannon, landed, then held on the steepest ground within a few units of its spawn, where
    // what is drawn leans the most.
    Player& CannonOnASlope() {
        Load(2, {0});
        spawner().JoinMatch(0);
        Frames(120 * 3);
        Player& me = *world.FindObjectOfType<Player>();
        const Terrain& ground = *Terrain::activeTerrain();
        const glm::vec3 spawn = me.transform().position();
        glm::vec3 best = spawn;
        float steepest = 0.0f;
        for (float dx = -12.0f; dx <= 12.0f; dx += 1.0f) {
            for (float dz = -8.0f; dz <= 12.0f; dz += 1.0f) {
                const glm::vec3 p = spawn + glm::vec3(dx, 0.0f, dz);
                const float sx =
                    ground.SampleHeight(p + glm::vec3(1, 0, 0)) - ground.SampleHeight(p - glm::vec3(1, 0, 0));
                const float sz =
                    ground.SampleHeight(p + glm::vec3(0, 0, 1)) - ground.SampleHeight(p - glm::vec3(0, 0, 1));
                const float slope = std::hypot(sx, sz);
                if (slope > steepest && slope < 2.0f * std::tan(glm::radians(28.0f))) {
                    steepest = slope;
                    best = p;
                }
            }
        }
        EXPECT_GT(glm::degrees(std::atan(steepest / 2.0f)), 10.0f) << "no slope near the spawn";
        Rigidbody& body = *me.GetComponent<Rigidbody>();
        body.useGravity = false;
        body.SetVelocity({0, 0, 0});
        me.transform().SetPosition({best.x, ground.SampleHeight(best) + 0.05f, best.z});
        Frames(120);  // the drawn lean follows the ground
        return me;
    }

    // The cannon's barrel as the renderer draws it this frame: the placement of the gun node's mesh.
    glm::mat4 DrawnBarrel(const Player& me) {
        const Camera& camera = *Camera::main();
        RenderView view;
        view.view = camera.ViewMatrix();
        view.projection = camera.ProjectionMatrix();
        view.eye = camera.transform().position();
        view.width = Screen::width();
        view.height = Screen::height();
        const Mesh* barrel = me.gun->gameObject().GetComponent<MeshFilter>()->sharedMesh.get();
        const DrawList list = DrawList::Build(world, view);
        glm::mat4 found{0.0f};
        float nearest = std::numeric_limits<float>::max();
        for (const DrawBatch& batch : list.opaque) {
            if (batch.mesh != barrel)
                continue;
            for (const glm::mat4& model : batch.models) {
                const float d = glm::distance(glm::vec3(model[3]), me.gun->position());
                if (d < nearest) {
                    nearest = d;
                    found = model;
                }
            }
        }
        EXPECT_LT(nearest, 1.0f) << "the barrel is not drawn";
        return found;
    }
    static glm::vec2 Screen2(const glm::vec3& world) {
        return glm::vec2(Camera::main()->WorldToScreenPoint(world));
    }
    // Pixels from `p` to the screen line through `a` and `b`.
    static float OffLine(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
        const glm::vec2 d = glm::normalize(b - a);
        const glm::vec2 r = p - a;
        return std::fabs(r.x * d.y - r.y * d.x);
    }
    // The barrel's axis drawn: its local -x from the gun's pivot, the muzzle 2.2 along.
    static glm::vec3 Along(const glm::mat4& barrel, float units) {
        return glm::vec3(barrel * glm::vec4(-units, 0.0f, 0.0f, 1.0f));
    }
};

TEST_F(BarrelLineTest, AfterASidewaysDragTheShellAndTheDotsLeaveAlongTheDrawnBarrel) {
    Player& me = CannonOnASlope();
    // About 80 pixels sideways on the aiming half, in ten frames.
    const glm::vec2 from{1500.0f, 500.0f};
    input.Down(7, from);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        input.Move(7, from + glm::vec2(8.0f * static_cast<float>(i), 0.0f));
        Frames(1);
    }
    input.Up(7, from + glm::vec2(80.0f, 0.0f));
    Frames(120);

    const glm::mat4 barrel = DrawnBarrel(me);
    const glm::vec2 a = Screen2(Along(barrel, 0.0f));
    const glm::vec2 b = Screen2(Along(barrel, 2.2f));
    ASSERT_GT(glm::distance(a, b), 40.0f) << "the barrel should be seen at length";

    // The camera stands behind the vehicle as drawn: the body's drawn heading runs up the middle.
    const glm::mat4 body = me.GetComponent<GroundTilt>()->Apply(me.transform().localToWorldMatrix());
    const glm::vec2 body0 = Screen2(glm::vec3(body * glm::vec4(0, 0, 0, 1)));
    const glm::vec2 body1 = Screen2(glm::vec3(body * glm::vec4(0, 0, 3, 1)));
    EXPECT_NEAR(body0.x, Screen::width() / 2.0f, 3.0f);
    EXPECT_NEAR(body1.x, Screen::width() / 2.0f, 3.0f);

    // The first dot lies a short way along the flight, still on the barrel's line.
    const auto* preview = world.FindObjectOfType<TrajectoryPreview>();
    ASSERT_NE(preview, nullptr);
    const RectTransform& dot = *preview->dots.front();
    ASSERT_TRUE(dot.gameObject().activeSelf());
    EXPECT_LT(OffLine(dot.ScreenRect().center(), a, b), 4.0f);

    me.OpenFire();
    Bomb* shell = world.FindObjectOfType<Bomb>();
    ASSERT_NE(shell, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_LT(OffLine(Screen2(shell->transform().position()), a, b), 3.0f);
        Frames(1);
    }
}

TEST_F(BarrelLineTest, OnASlopeTheShellLeavesTheDrawnMuzzleAlongTheDrawnBarrel) {
    Player& me = CannonOnASlope();
    // Uphill, downhill and across it, each way round.
    for (float yaw : {0.0f, 45.0f, 135.0f, 270.0f}) {
        SCOPED_TRACE(yaw);
        const glm::quat heading = MathUtil::AngleAxis(yaw, {0, 1, 0});
        me.transform().SetRotation(heading);
        me.GetComponent<Rigidbody>()->MoveRotation(heading);
        Frames(150);
        const glm::mat4 barrel = DrawnBarrel(me);
        const glm::vec3 drawn = glm::normalize(Along(barrel, 1.0f) - Along(barrel, 0.0f));
        me.OpenFire();
        Bomb* shell = world.FindObjectOfType<Bomb>();
        ASSERT_NE(shell, nullptr);
        const glm::vec3 launch = glm::normalize(shell->GetComponent<Rigidbody>()->velocity());
        EXPECT_LT(glm::degrees(std::acos(std::min(1.0f, glm::dot(launch, drawn)))), 0.5f);
        EXPECT_LT(glm::distance(shell->transform().position(), Along(barrel, 2.2f)), 0.05f);
        world.DestroyImmediate(&shell->gameObject());
    }
}

}  // namespace
