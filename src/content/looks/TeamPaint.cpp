#include "content/looks/TeamPaint.h"

#include "content/looks/LookMaterials.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/Car.h"

void TeamPaint::Start() {
    auto* renderer = GetComponent<MeshRenderer>();
    const Car* car = GetComponentInParent<Car>();
    if (renderer && car)
        renderer->sharedMaterial = LookMaterials::Team(car->GetTeamId());
}
