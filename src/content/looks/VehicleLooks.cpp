/*
 * Puts meshes on the nodes a Car points at, choosing the parts by vehicle kind. Cannon and tank
 * parts modelled in the root's frame are baked into each node's frame from the transforms as they
 * stand, so the nodes must already be in their rest places. Parts in team colours also get a
 * TeamPaint, which swaps in the right look when a copy starts. The man is built from new child
 * nodes instead, and a SoldierPose is given those nodes to move.
 */
#include "content/looks/VehicleLooks.h"

#include <algorithm>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "content/looks/LookMaterials.h"
#include "content/looks/LookMeshes.h"
#include "content/looks/LookParts.h"
#include "content/looks/SoldierPose.h"
#include "content/looks/TeamPaint.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "vehicles/Car.h"

namespace {

constexpr float kWheelWidth = 0.28f;

// The vehicle root's frame seen from `node`: carries a model built in the root's frame to the node.
glm::mat4 RootToNode(const SceneObject& root, const Transform& node) {
    return node.worldToLocalMatrix() * root.transform().localToWorldMatrix();
}

// `node` draws the part `model(team)` (built in the root's frame), in the colours of `team` until
// a copy learns its own team.
void DrawTeamPart(SceneObject& root, SceneObject& node, const std::shared_ptr<Mesh>& (*model)(int),
                  int team) {
    const glm::mat4 frame = RootToNode(root, node.transform());
    // An existing TeamPaint is reused, so dressing the node again replaces its meshes rather than
    // adding a second painter.
    auto* paint = node.GetComponent<TeamPaint>();
    if (!paint)
        paint = node.AddComponent<TeamPaint>();
    // Both teams' meshes are baked now, since a copy may turn out to belong to either one and
    // TeamPaint only picks between them.
    for (int t = 0; t < 2; ++t)
        paint->meshes[static_cast<std::size_t>(t)] = LookParts::InFrame(*model(t), frame);
    LookParts::Draw(node, paint->meshes[team == 0 ? 0 : 1], LookMaterials::Painted());
}

// Each wheel turns about its node's -gunAxis (kind 0: the node's y, kind 1: its x); the wheel mesh
// turns about its own x, so kind 0 lays it over. Its radius reaches from the axle to the ground.
void DrawWheels(SceneObject& root, Car& car, int kind) {
    const glm::quat lay = kind == 0 ? MathUtil::AngleAxis(90.0f, {0, 0, 1}) : glm::quat(1, 0, 0, 0);
    for (const Ref<Transform>& wheel : car.wheels) {
        if (!wheel)
            continue;
        // The height of the axle above the root's origin serves as the radius, which takes the
        // origin to be at ground level. It is at least 0.2, so an axle at 0.1 still gets a wheel
        // of 0.2.
        const float radius = std::max(wheel->position().y - root.transform().position().y, 0.2f);
        // The scale acts first, while the axle still lies along the mesh's x: width on x, radius
        // on y and z. Only then is the wheel laid over. Wheels of equal radius and kind produce
        // the same matrix and so share one mesh from InFrame.
        const glm::mat4 placed =
            glm::mat4_cast(lay) * glm::scale(glm::mat4(1.0f), {kWheelWidth, radius, radius});
        LookParts::Draw(wheel->gameObject(), LookParts::InFrame(*LookMeshes::Wheel(), placed),
                        LookMaterials::Painted());
    }
}

void DressCannon(SceneObject& root, Car& car, int team) {
    LookParts::Draw(root, LookMeshes::CannonCarriage(), LookMaterials::Painted());
    if (car.gun) {
        LookParts::Draw(car.gun->gameObject(), LookMeshes::CannonBarrel(), LookMaterials::Painted());
        // When the gun hangs directly from the root there is no separate shield node, and drawing
        // the shield there would replace the carriage just put on the root.
        if (Transform* shield = car.gun->parent(); shield && shield != &root.transform())
            DrawTeamPart(root, shield->gameObject(), &LookMeshes::CannonShield, team);
    }
    DrawWheels(root, car, 0);
}

void DressTank(SceneObject& root, Car& car, int team) {
    DrawTeamPart(root, root, &LookMeshes::TankHull, team);
    if (car.gun) {
        LookParts::Draw(car.gun->gameObject(), LookMeshes::TankBarrel(), LookMaterials::Painted());
        // The same guard as for the cannon: on the root, the turret would replace the hull.
        if (Transform* turret = car.gun->parent(); turret && turret != &root.transform())
            DrawTeamPart(root, turret->gameObject(), &LookMeshes::TankTurret, team);
    }
    DrawWheels(root, car, 1);
}

// Torso, helmet and legs hang from one figure node at the root's origin, so moving that node bobs
// or fells them together. The legs are placed at hip height, 0.86 up and 0.1 to either side, and
// swing about that point.
void DressMan(World& world, SceneObject& root, Car& car, int team) {
    SceneObject* figure = world.CreateObject("figure", &root.transform());
    figure->layer = root.layer;
    LookParts::Dress(world, *figure, "torso", LookMeshes::SoldierBody(), LookMaterials::Painted());
    SceneObject* helmet =
        LookParts::Dress(world, *figure, "helmet", LookMeshes::Helmet(), LookMaterials::Team(team));
    // Its meshes stay empty, so TeamPaint takes the other path and swaps the helmet's material.
    helmet->AddComponent<TeamPaint>();
    SceneObject* left = LookParts::Dress(world, *figure, "leftLeg", LookMeshes::SoldierLeg(),
                                         LookMaterials::Painted(), {-0.1f, 0.86f, 0.0f});
    SceneObject* right = LookParts::Dress(world, *figure, "rightLeg", LookMeshes::SoldierLeg(),
                                          LookMaterials::Painted(), {0.1f, 0.86f, 0.0f});
    if (car.gun)
        LookParts::Dress(world, car.gun->gameObject(), "rifleLook", LookMeshes::SoldierRifle(),
                         LookMaterials::Painted());
    // SoldierPose looks for the Animator on the object it sits on, here the root, and does nothing
    // while there is none.
    auto* pose = root.AddComponent<SoldierPose>();
    pose->figure = &figure->transform();
    pose->leftLeg = &left->transform();
    pose->rightLeg = &right->transform();
    pose->gun = car.gun;
}

}  // namespace

// Does nothing without a Car on the root itself. Any kind other than 0 and 1 is dressed as a man.
void AttachVehicleLooks(World& world, SceneObject& templateRoot, int kind, int team) {
    Car* car = templateRoot.GetComponent<Car>();
    if (!car)
        return;
    switch (kind) {
        case 0:
            DressCannon(templateRoot, *car, team);
            break;
        case 1:
            DressTank(templateRoot, *car, team);
            break;
        default:
            DressMan(world, templateRoot, *car, team);
            break;
    }
}
