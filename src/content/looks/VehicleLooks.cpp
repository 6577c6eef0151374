#include "content/looks/VehicleLooks.h"

#include <algorithm>
#include <vector>

#include "content/looks/LookMaterials.h"
#include "content/looks/LookMeshes.h"
#include "content/looks/LookParts.h"
#include "content/looks/SoldierPose.h"
#include "content/looks/TeamPaint.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "vehicles/Car.h"

namespace {

constexpr float kWheelWidth = 0.28f;

void Accent(World& world, SceneObject& parent, const char* name, int team, const glm::vec3& position,
            const glm::vec3& size) {
    SceneObject* o = LookParts::Dress(world, parent, name, LookMeshes::AccentCube(),
                                      LookMaterials::Team(team), position, glm::quat(1, 0, 0, 0), size);
    o->AddComponent<TeamPaint>();
}

// Each wheel turns about its node's -gunAxis (kind 0: the node's y, kind 1: its x); the wheel mesh
// turns about its own x, so kind 0 lays it over. Its radius reaches from the axle to the ground.
void DressWheels(World& world, SceneObject& root, Car& car, int kind) {
    const glm::quat lay = kind == 0 ? MathUtil::AngleAxis(90.0f, {0, 0, 1}) : glm::quat(1, 0, 0, 0);
    for (const Ref<Transform>& wheel : car.wheels) {
        if (!wheel)
            continue;
        SceneObject& node = wheel->gameObject();
        // The old looks stretched the node itself; a node without a collider can drop that.
        if (!node.GetComponent<Collider>())
            wheel->SetLocalScale(glm::vec3(1.0f));
        const float radius = std::max(wheel->position().y - root.transform().position().y, 0.2f);
        LookParts::Dress(world, node, "wheelLook", LookMeshes::Wheel(), LookMaterials::Painted(), {}, lay,
                         {kWheelWidth, radius, radius});
    }
}

void DressCannon(World& world, SceneObject& root, Car& car, int team) {
    LookParts::Dress(world, root, "carriage", LookMeshes::CannonCarriage(), LookMaterials::Painted());
    if (car.gun)
        LookParts::Dress(world, car.gun->gameObject(), "barrelLook", LookMeshes::CannonBarrel(),
                         LookMaterials::Painted());
    Accent(world, root, "shieldStripe", team, {0, 1.76f, 1.25f}, {1.76f, 0.1f, 0.09f});
    DressWheels(world, root, car, 0);
}

void DressTank(World& world, SceneObject& root, Car& car, int team) {
    LookParts::Dress(world, root, "hullLook", LookMeshes::TankHull(), LookMaterials::Painted());
    if (car.gun)
        LookParts::Dress(world, car.gun->gameObject(), "barrelLook", LookMeshes::TankBarrel(),
                         LookMaterials::Painted());
    Accent(world, root, "turretBand", team, {0, 1.45f, -0.25f}, {1.54f, 0.1f, 1.74f});
    Accent(world, root, "hullStripe", team, {0, 1.09f, 1.2f}, {2.0f, 0.03f, 0.25f});
    DressWheels(world, root, car, 1);
}

void DressMan(World& world, SceneObject& root, Car& car, int team) {
    SceneObject* figure = world.CreateObject("figure", &root.transform());
    figure->layer = root.layer;
    LookParts::Dress(world, *figure, "torso", LookMeshes::SoldierBody(), LookMaterials::Painted());
    SceneObject* helmet =
        LookParts::Dress(world, *figure, "helmet", LookMeshes::Helmet(), LookMaterials::Team(team));
    helmet->AddComponent<TeamPaint>();
    SceneObject* left = LookParts::Dress(world, *figure, "leftLeg", LookMeshes::SoldierLeg(),
                                         LookMaterials::Painted(), {-0.1f, 0.86f, 0.0f});
    SceneObject* right = LookParts::Dress(world, *figure, "rightLeg", LookMeshes::SoldierLeg(),
                                          LookMaterials::Painted(), {0.1f, 0.86f, 0.0f});
    if (car.gun)
        LookParts::Dress(world, car.gun->gameObject(), "rifleLook", LookMeshes::SoldierRifle(),
                         LookMaterials::Painted());
    auto* pose = root.AddComponent<SoldierPose>();
    pose->figure = &figure->transform();
    pose->leftLeg = &left->transform();
    pose->rightLeg = &right->transform();
    pose->gun = car.gun;
}

}  // namespace

void AttachVehicleLooks(World& world, SceneObject& templateRoot, int kind, int team) {
    Car* car = templateRoot.GetComponent<Car>();
    if (!car)
        return;
    std::vector<const SceneObject*> nodes;
    for (const Ref<Transform>& t : {car->gun, car->muzzle})
        if (t)
            nodes.push_back(&t->gameObject());
    for (const Ref<Transform>& w : car->wheels)
        if (w)
            nodes.push_back(&w->gameObject());
    LookParts::StripOldLooks(world, templateRoot, nodes);
    switch (kind) {
        case 0:
            DressCannon(world, templateRoot, *car, team);
            break;
        case 1:
            DressTank(world, templateRoot, *car, team);
            break;
        default:
            DressMan(world, templateRoot, *car, team);
            break;
    }
}
