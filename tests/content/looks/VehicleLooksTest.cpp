#include <gtest/gtest.h>

#include <set>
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
    static constexpr float kFrame = 1.0f / 120.0f;

    VehicleLooksTest() {
        world.AddSystem(&input);
        templates = BuildVehicleTemplates(world);
        Log::Clear();
    }
    ~VehicleLooksTest() override { world.RemoveSystem(&input); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }
    static std::vector<const MeshRenderer*> Drawn(const SceneObject& root) {
        std::vector<const MeshRenderer*> out;
        for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
            if (r->enabled)
                out.push_back(r);
        }
        return out;
    }
    static const Mesh* MeshOn(const Transform& node) {
        for (const Transform* c : node.children()) {
            if (const auto* f = c->gameObject().GetComponent<MeshFilter>())
                return f->sharedMesh.get();
        }
        return nullptr;
    }
    // A robot as the spawner makes one: on its team's layer, labelled with its team.
    Car* Spawn(SceneObject* templ, int team) {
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

TEST_F(VehicleLooksTest, PartsSitOnTheirNodesAndPhysicsStaysAsBuilt) {
    struct Case {
        SceneObject* root;
        int kind;
        const Mesh* body;
        const Mesh* gun;
    };
    const Case cases[] = {
        {templates.cannons[0], 0, LookMeshes::CannonCarriage().get(), LookMeshes::CannonBarrel().get()},
        {templates.tanks[1], 1, LookMeshes::TankHull().get(), LookMeshes::TankBarrel().get()},
        {templates.mans[0], 2, LookMeshes::SoldierBody().get(), LookMeshes::SoldierRifle().get()},
    };
    for (const Case& c : cases) {
        const auto* box = c.root->GetComponent<BoxCollider>();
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
        EXPECT_EQ(MeshOn(*car->gun), c.gun) << c.kind;
        std::set<const Mesh*> meshes;
        for (const MeshRenderer* r : Drawn(*c.root)) {
            meshes.insert(r->GetComponent<MeshFilter>()->sharedMesh.get());
            const Material* m = r->sharedMaterial.get();
            EXPECT_TRUE(m == LookMaterials::Painted().get() || m == LookMaterials::Team(1).get()) << m->name;
        }
        EXPECT_TRUE(meshes.count(c.body)) << c.kind;
        // What drew before is gone or off: every mesh still drawn is one of the game's models.
        for (const Mesh* m : meshes)
            EXPECT_TRUE(m == c.body || m == c.gun || m == LookMeshes::Wheel().get() ||
                        m == LookMeshes::AccentCube().get() || m == LookMeshes::Helmet().get() ||
                        m == LookMeshes::SoldierLeg().get())
                << m->name;
        for (const Ref<Transform>& w : car->wheels)
            EXPECT_EQ(MeshOn(*w), LookMeshes::Wheel().get());
    }
}

TEST_F(VehicleLooksTest, CopiesShareMeshesAndTakeTheirTeamsColour) {
    AttachVehicleLooks(world, *templates.cannons[0], 0, 0);
    Car* green = Spawn(templates.cannons[0], 0);
    Car* red = Spawn(templates.cannons[0], 1);
    Frames(1);
    const auto a = Drawn(green->gameObject()), b = Drawn(red->gameObject());
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GE(a.size(), 6u);  // carriage, barrel, stripe, four wheels
    int accents = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->GetComponent<MeshFilter>()->sharedMesh, b[i]->GetComponent<MeshFilter>()->sharedMesh);
        if (a[i]->sharedMaterial == LookMaterials::Painted()) {
            EXPECT_EQ(b[i]->sharedMaterial, LookMaterials::Painted());
            continue;
        }
        ++accents;
        EXPECT_EQ(a[i]->sharedMaterial, LookMaterials::Team(0));
        EXPECT_EQ(b[i]->sharedMaterial, LookMaterials::Team(1));
    }
    EXPECT_EQ(accents, 1);
    EXPECT_EQ(LookMaterials::Team(0)->color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(LookMaterials::Team(1)->color, glm::vec4(1, 0, 0, 1));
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
        const glm::vec3 l = pose->leftLeg->localRotation() * glm::vec3(0, -1, 0);
        const glm::vec3 r = pose->rightLeg->localRotation() * glm::vec3(0, -1, 0);
        // The feet swing forwards and backwards in turn, about the hips' sideways axis.
        EXPECT_NEAR(l.x, 0.0f, 1e-4f);
        EXPECT_NEAR(l.z, -r.z, 1e-4f);
        widest = std::max(widest, std::abs(l.z));
    }
    EXPECT_GT(widest, std::sin(glm::radians(30.0f)));

    const glm::vec3 gunBefore = man->gun->localPosition();
    anim->SetTrigger("Dead");
    Frames(150);
    const glm::vec3 up = pose->figure->localRotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 0.0f, 1e-3f);  // lying down
    EXPECT_NEAR(pose->leftLeg->localRotation().w, 1.0f, 1e-4f);
    // The rifle and arms went down with the body: the shoulders are now near the ground.
    EXPECT_LT(man->gun->localPosition().y, 0.5f * gunBefore.y);
}

TEST_F(VehicleLooksTest, PropsAndTreesDrawSharedModels) {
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
