/*
 * Builds the vehicle templates in a fresh world for each test, attaches drawn models to them and
 * checks what ends up on screen. The tests dress a template first and inspect either the template
 * itself or copies instantiated from it, so the models must be in place before a copy is made.
 * Shared meshes are compared by pointer, which shows that copies reuse a model instead of
 * duplicating it. The soldier test also steps the world, so that animator state turns into limb
 * rotations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/VehicleTemplates.h"
#include "content/looks/LookMaterials.h"
#include "content/looks/LookMeshes.h"
#include "content/looks/PropLooks.h"
#include "content/looks/SoldierPose.h"
#include "content/looks/VehicleLooks.h"
#include "platform/anim/Animator.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/Car.h"

namespace {

class VehicleLooksTest : public ::testing::Test {
protected:
    // At 120 steps a second, Frames(60) covers half a second and Frames(150) covers 1.25 seconds.
    static constexpr float kFrame = 1.0f / 120.0f;

    VehicleLooksTest() {
        world.AddSystem(&input);
        templates = BuildVehicleTemplates(world);
        Log::Clear();
    }
    // The world holds a pointer to `input`, and `input` is declared after `world`, so it is
    // destroyed first. Unregistering it here, before any member goes, keeps the world from holding
    // a dangling pointer.
    ~VehicleLooksTest() override { world.RemoveSystem(&input); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }
    // Passing true also reaches components on inactive objects, so the result depends on each
    // renderer's own `enabled` flag and not on whether its object is active.
    static std::vector<const MeshRenderer*> Drawn(const SceneObject& root) {
        std::vector<const MeshRenderer*> out;
        for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
            if (r->enabled)
                out.push_back(r);
        }
        return out;
    }
    // Gives null both when the node has no mesh filter and when the filter holds no mesh. The
    // pointer does not own the mesh, so use it only while something else keeps the mesh alive.
    static const Mesh* DrawnOn(const Transform& node) {
        const auto* f = node.gameObject().GetComponent<MeshFilter>();
        return f ? f->sharedMesh.get() : nullptr;
    }
    // A robot as the spawner makes one: on its team's layer, labelled with its team.
    Car* Spawn(SceneObject* templ, int team) {
        // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is no rotation.
        SceneObject* o = world.Instantiate(*templ, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        o->layer = team == 0 ? Layers::Player : Layers::Enemy;
        SceneObject* label = world.Instantiate(*templates.canvasPrefab, &o->transform());
        Car* car = o->GetComponent<Car>();
        car->InitCanvas(&label->transform(), "bot_" + std::to_string(team), team);
        return car;
    }

    World world;
    InputSystem input;
    VehicleTemplates templates;
};

TEST_F(VehicleLooksTest, EachPartDrawsItsOwnModelAndPhysicsStaysAsBuilt) {
    struct Case {
        SceneObject* root;
        // Passed on to AttachVehicleLooks: these tests use 0 for a cannon, 1 for a tank and 2 for
        // a soldier.
        int kind;
        const Mesh* body;
        const Mesh* gun;
        std::size_t nodes;  // root, shield or turret, gun, muzzle, four wheels
    };
    // The tank's null body skips the root mesh check below; its gun, wheels and node count are
    // still checked. Meshes are matched by address, so an equal copy would fail.
    const Case cases[] = {
        {templates.cannons[0], 0, LookMeshes::CannonCarriage().get(), LookMeshes::CannonBarrel().get(), 8},
        {templates.tanks[1], 1, nullptr, LookMeshes::TankBarrel().get(), 8},
    };
    for (const Case& c : cases) {
        const auto* box = c.root->GetComponent<BoxCollider>();
        // These are copies taken before the looks are attached, while `box` stays a pointer to the
        // live collider. Comparing the two afterwards shows whether attaching changed the physics.
        const glm::vec3 hull = box->size, centre = box->center;
        const float mass = c.root->GetComponent<Rigidbody>()->mass;
        const std::size_t colliders = c.root->GetComponentsInChildren<Collider>(true).size();
        Car* car = c.root->GetComponent<Car>();
        const glm::vec3 muzzle = car->muzzle->position();

        AttachVehicleLooks(world, *c.root, c.kind, 1);

        EXPECT_EQ(box->size, hull);
        EXPECT_EQ(box->center, centre);
        EXPECT_EQ(c.root->GetComponent<Rigidbody>()->mass, mass);
        EXPECT_EQ(c.root->GetComponentsInChildren<Collider>(true).size(), colliders);
        EXPECT_EQ(car->muzzle->position(), muzzle);
        EXPECT_FALSE(car->muzzle->gameObject().activeSelf());
        // No node exists only to draw: the tree is the parts and the muzzle point.
        EXPECT_EQ(c.root->GetComponentsInChildren<Transform>(true).size(), c.nodes) << c.kind;
        EXPECT_EQ(DrawnOn(*car->gun), c.gun) << c.kind;
        if (c.body) {
            EXPECT_EQ(DrawnOn(c.root->transform()), c.body);
        }
        for (const MeshRenderer* r : Drawn(*c.root))
            EXPECT_EQ(r->sharedMaterial, LookMaterials::Painted()) << r->gameObject().name;
        for (const Ref<Transform>& w : car->wheels) {
            // An assertion, not an expectation, because the next lines dereference the mesh.
            ASSERT_NE(DrawnOn(*w), nullptr);
            // The wheel's rim reaches down to the bottom of the vehicle.
            const Bounds b = DrawnOn(*w)->bounds().Transformed(w->localToWorldMatrix());
            EXPECT_NEAR(b.min().y, c.root->transform().position().y, 0.02f) << c.kind;
        }
    }
    // A part built in the root's frame and drawn by a node elsewhere still lands where it was built.
    Car* tank = templates.tanks[1]->GetComponent<Car>();
    // The loop above has already dressed tanks[1], so this block has to stay after it. The turret
    // is reached as the gun's parent.
    Transform& turret = *tank->gun->parent();
    // The drawn bounds are in world space and the built ones in the root's frame. They can only be
    // compared directly because the template's root sits unrotated at the origin.
    const Bounds drawn = DrawnOn(turret)->bounds().Transformed(turret.localToWorldMatrix());
    const Bounds built = LookMeshes::TankTurret(1)->bounds();
    EXPECT_LT(glm::length(drawn.center - built.center), 1e-4f);
    EXPECT_LT(glm::length(drawn.extents - built.extents), 1e-4f);
}

TEST_F(VehicleLooksTest, CopiesShareMeshesAndTakeTheirTeamsColour) {
    // The template is dressed once, for team 0, before either copy exists. The red copy therefore
    // has to change its accents from what it inherited.
    AttachVehicleLooks(world, *templates.tanks[0], 1, 0);
    Car* green = Spawn(templates.tanks[0], 0);
    Car* red = Spawn(templates.tanks[0], 1);
    Frames(1);
    // Both copies come from one template, so their renderers are expected in the same order and
    // a[i] is paired with b[i].
    const auto a = Drawn(green->gameObject()), b = Drawn(red->gameObject());
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), 7u);  // hull, turret, barrel, four wheels
    // Counts the vertices whose colour equals the team's colour exactly; zero means the mesh
    // carries no accent for that team.
    auto paints = [](const MeshRenderer* r, int team) {
        const auto& colours = r->GetComponent<MeshFilter>()->sharedMesh->colors();
        return std::count(colours.begin(), colours.end(), LookMaterials::TeamColor(team));
    };
    int accented = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->sharedMaterial, LookMaterials::Painted());
        EXPECT_EQ(b[i]->sharedMaterial, LookMaterials::Painted());
        // A part without green on the green robot is neutral, so both teams must draw the very
        // same mesh object.
        if (paints(a[i], 0) == 0) {
            EXPECT_EQ(a[i]->GetComponent<MeshFilter>()->sharedMesh,
                      b[i]->GetComponent<MeshFilter>()->sharedMesh);
            continue;
        }
        ++accented;
        // Neither copy may keep any of the other team's colour, and equal counts show that the
        // same number of vertices was recoloured. For example, 24 green vertices on one hull need
        // 24 red ones on the other.
        EXPECT_EQ(paints(a[i], 1), 0);
        EXPECT_EQ(paints(b[i], 0), 0);
        EXPECT_EQ(paints(b[i], 1), paints(a[i], 0));
    }
    EXPECT_EQ(accented, 2);  // the hull's stripe and the turret's band
    EXPECT_EQ(LookMaterials::TeamColor(0), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(LookMaterials::TeamColor(1), glm::vec4(1, 0, 0, 1));
}

TEST_F(VehicleLooksTest, SoldierSwingsItsLegsWhileRunningAndFallsAtDeath) {
    AttachVehicleLooks(world, *templates.mans[0], 2, 0);
    Car* man = Spawn(templates.mans[0], 1);
    auto* pose = man->GetComponent<SoldierPose>();
    ASSERT_NE(pose, nullptr);
    auto* anim = man->GetComponent<Animator>();
    man->enabled = false;  // the test, not the robot, drives the animator
    Frames(2);
    EXPECT_NEAR(glm::angle(pose->leftLeg->localRotation()), 0.0f, 1e-4f);

    anim->SetBool("Run", true);
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Rotating a straight-down vector gives the direction of the leg. Its z is then the sine
        // of the swing angle, so the 30 degree limit below means z must pass 0.5 at some point in
        // the half second of running.
        const glm::vec3 l = pose->leftLeg->localRotation() * glm::vec3(0, -1, 0);
        const glm::vec3 r = pose->rightLeg->localRotation() * glm::vec3(0, -1, 0);
        // The feet swing forwards and backwards in turn, about the hips' sideways axis.
        EXPECT_NEAR(l.x, 0.0f, 1e-4f);
        EXPECT_NEAR(l.z, -r.z, 1e-4f);
        widest = std::max(widest, std::abs(l.z));
    }
    EXPECT_GT(widest, std::sin(glm::radians(30.0f)));

    // Recorded before the trigger is set, so that it holds the rifle's height on a standing body.
    const glm::vec3 gunBefore = man->gun->localPosition();
    anim->SetTrigger("Dead");
    Frames(150);
    // The y of the rotated up vector is the cosine of the body's tilt: 1 when upright, 0 when
    // tipped by 90 degrees.
    const glm::vec3 up = pose->figure->localRotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 0.0f, 1e-3f);  // lying down
    // w is the cosine of half the rotation angle, so 1 means the leg has stopped swinging and is
    // straight again.
    EXPECT_NEAR(pose->leftLeg->localRotation().w, 1.0f, 1e-4f);
    // The rifle and arms went down with the body: the shoulders are now near the ground.
    EXPECT_LT(man->gun->localPosition().y, 0.5f * gunBefore.y);
}

TEST_F(VehicleLooksTest, PropsAndTreesDrawSharedModels) {
    // Calling operator-> by name gets the plain object pointer out of the prefab reference.
    SceneObject* shell = templates.player[0]->GetComponent<Car>()->bombPrefab.operator->();
    PropLooks::AttachShellLooks(world, *shell, 0);
    const auto drawn = Drawn(*shell);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->GetComponent<MeshFilter>()->sharedMesh, LookMeshes::CannonShell());

    const auto trees = PropLooks::BuildTreeTemplates(world);
    ASSERT_EQ(trees.size(), 2u);
    for (SceneObject* t : trees) {
        ASSERT_TRUE(t->isTemplate());
        const Mesh& m = *t->GetComponent<MeshFilter>()->sharedMesh;
        EXPECT_NEAR(m.bounds().min().y, 0.0f, 1e-4f) << t->name;  // stands on the ground
        EXPECT_GT(m.bounds().size().y, 4.0f) << t->name;
        EXPECT_LT(m.bounds().size().y, 7.0f) << t->name;
    }
    // Copies of a tree draw its one mesh in one material.
    SceneObject* copy = world.Instantiate(*trees[0], {5, 0, 5}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh, trees[0]->GetComponent<MeshFilter>()->sharedMesh);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial, LookMaterials::Painted());
}

}  // namespace
