#include "vehicles/Bomb.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/terrain/Terrain.h"
#include "terrain/TerrainUtil.h"
#include "vehicles/Car.h"
#include "vehicles/Explosion.h"
#include "vehicles/GameSound.h"

void Bomb::Start() {
    world().Destroy(&gameObject(), kLifetime);
}

void Bomb::OnCollisionEnter(const Collision& collision) {
    // Contacts that begin in the same step as the burst, or after it, change nothing more.
    if (burst_)
        return;
    SceneObject& other = *collision.gameObject;
    if (IsShooter(other))
        return;
    // A blast is no solid: a shell flies on through another burst's reach. Bursting there blew up
    // the cannons that fired while a blast still stood over their muzzle (a quarter of the kills of
    // a cannons-only battle were robots killed by their own shell).
    if (other.CompareTag("Explosion"))
        return;
    if (other.CompareTag("Ground")) {
        if (Terrain* terrain = other.GetComponent<Terrain>()) {
            const glm::vec3 p = TerrainUtil::GetRelativePosition(*terrain, gameObject());
            const int s = type == 0 ? 3 : 1;
            TerrainUtil::Sink(*terrain, p, static_cast<float>(s), s, true);
            TerrainUtil::Smooth(*terrain, p, 1.0f, s);
        }
    }
    Boom();
}

bool Bomb::IsShooter(const SceneObject& other) const {
    // Only a vehicle that wears its name on a label lets its own shells through (robots, people
    // online); the player's vehicle has none and gets no such exemption.
    const Car* car = other.GetComponent<Car>();
    return car && sourceSeat != Car::kNoSeat && car->seat == sourceSeat && car->GetCanvas();
}

void Bomb::Boom() {
    burst_ = true;
    if (type == 1) {
        GameSound::Play("bulletHit");
    } else if (type == 0) {
        GameSound::Play("cannonHit");
    }
    SceneObject* explosion =
        world().Instantiate(*explosionPrefab, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (type == 0) {
        if (auto* record = explosion->GetComponent<Explosion>()) {
            record->source = source;
            record->sourceSeat = sourceSeat;
            record->team = team;
        }
    }
    world().Destroy(explosion, kExplosionLifetime);
    onBurst.Invoke(this);
    world().Destroy(&gameObject());
}
