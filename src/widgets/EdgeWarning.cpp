/*
 * Each frame compares the player's living vehicle with the bounds of the active terrain, and shows
 * or hides the warning text to match.
 */
#include "widgets/EdgeWarning.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/terrain/Terrain.h"
#include "platform/ui/Text.h"
#include "vehicles/Player.h"
#include "widgets/PlayerVehicle.h"

void EdgeWarning::Start() {
    if (warning)
        warning->gameObject().SetActive(false);
}

void EdgeWarning::Update() {
    if (!warning)
        return;
    const Player* p = PlayerVehicle(world());
    const Terrain* field = Terrain::activeTerrain();
    bool near = false;
    if (p && p->IsAlive() && field) {
        const glm::vec3 at = p->transform().position();
        const glm::vec3 low = field->GetPosition();
        const glm::vec3 high = low + field->terrainData->size();
        // The smallest of the four distances to the sides, height ignored; beyond a side it turns
        // negative, which still counts as near.
        const float left = std::min({at.x - low.x, high.x - at.x, at.z - low.z, high.z - at.z});
        near = left < margin;
    }
    if (warning->gameObject().activeSelf() != near)
        warning->gameObject().SetActive(near);
}
