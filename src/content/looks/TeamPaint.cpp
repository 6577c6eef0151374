/*
 * Picks the mesh or material for the team of the Car found among its parents, read in Start, so
 * the Car must know its team by then; without a Car the template's look stays.
 */
#include "content/looks/TeamPaint.h"

#include "content/looks/LookMaterials.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/Car.h"

void TeamPaint::Start() {
    const Car* car = GetComponentInParent<Car>();
    if (!car)
        return;
    const int team = car->GetTeamId();
    if (const std::shared_ptr<Mesh>& mesh = meshes[team == 0 ? 0 : 1]) {
        if (auto* filter = GetComponent<MeshFilter>())
            filter->sharedMesh = mesh;
    } else if (auto* renderer = GetComponent<MeshRenderer>()) {
        renderer->sharedMaterial = LookMaterials::Team(team);
    }
}
