/*
 * Walks the template lists and dresses each vehicle, then the shell its Car refers to. Templates
 * share shells, so one set of those already dressed is passed through the whole walk.
 */
#include "content/VehicleDressing.h"

#include <set>

#include "content/VehicleTemplates.h"
#include "content/looks/PropLooks.h"
#include "content/looks/VehicleLooks.h"
#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "vehicles/Bomb.h"
#include "vehicles/Car.h"

namespace {

void Dress(World& world, SceneObject* vehicle, int kind, int team, std::set<SceneObject*>& shells) {
    // Comes before the camera is moved, so that nodes added with the looks cannot end up behind
    // it.
    AttachVehicleLooks(world, *vehicle, kind, team);
    // A wreck leaves its last node in place: the chase camera, so the view stays steady.
    if (auto* eye = vehicle->GetComponentInChildren<Camera>(true))
        eye->transform().SetAsLastSibling();
    Car* car = vehicle->GetComponent<Car>();
    SceneObject* shell = car ? car->bombPrefab.Get() : nullptr;
    // The insert succeeds only the first time: the robot cannon finds the player cannon's shell
    // already in the set and skips it.
    if (shell && shells.insert(shell).second) {
        Bomb* bomb = shell->GetComponent<Bomb>();
        PropLooks::AttachShellLooks(world, *shell, bomb ? bomb->type : 0);
    }
}

}  // namespace

void DressVehicleTemplates(World& world, const VehicleTemplates& t) {
    std::set<SceneObject*> shells;
    // The player list is ordered by kind: cannon, tank, man.
    for (int kind = 0; kind < static_cast<int>(t.player.size()); ++kind)
        Dress(world, t.player[kind], kind, 0, shells);
    for (const auto* kinds : {&t.cannons, &t.netCannons}) {
        for (SceneObject* cannon : *kinds)
            Dress(world, cannon, 0, 0, shells);
    }
    for (const auto* kinds : {&t.tanks, &t.netTanks}) {
        // A tank's index is its team: 0 green, 1 grey.
        for (int team = 0; team < static_cast<int>(kinds->size()); ++team)
            Dress(world, (*kinds)[team], 1, team, shells);
    }
    for (const auto* kinds : {&t.mans, &t.netMans}) {
        for (SceneObject* man : *kinds)
            Dress(world, man, 2, 0, shells);
    }
}
