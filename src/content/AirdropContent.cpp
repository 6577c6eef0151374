/*
 * Builds the airdrop plane and the crate it drops. BuildPlane makes the crate template itself and
 * hands it to the Plane component, so a caller who wants the whole airdrop needs only that one
 * call.
 */
#include "content/AirdropContent.h"

#include "content/looks/PropLooks.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Gift.h"
#include "vehicles/Plane.h"

namespace {
// The terrain's heights span 0 to 50: the plane flies clear of every hill, low enough to be seen.
constexpr float kFlightHeight = 62.0f;
}  // namespace

namespace AirdropContent {

SceneObject* BuildCrateTemplate(World& world) {
    SceneObject* crate = world.CreateTemplate("Crate");
    crate->AddComponent<Gift>();
    crate->AddComponent<BoxCollider>()->size = {1.6f, 1.6f, 1.6f};
    Rigidbody* body = crate->AddComponent<Rigidbody>();
    body->mass = 20.0f;
    body->angularDrag = 0.5f;
    PropLooks::AttachCrateLooks(world, *crate);
    return crate;
}

SceneObject* BuildPlane(World& world) {
    // Each call makes a template of its own; a second plane would bring a second one.
    SceneObject* crate = BuildCrateTemplate(world);
    SceneObject* plane = world.CreateObject("Plane");
    // 62 leaves 12 units above the highest ground.
    plane->transform().SetPosition({20.0f, kFlightHeight, 100.0f});
    plane->AddComponent<Plane>()->props = {Ref<SceneObject>(crate)};
    PropLooks::AttachPlaneLooks(world, *plane);
    return plane;
}

}  // namespace AirdropContent
