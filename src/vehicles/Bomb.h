#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Event.h"

class SceneObject;

// A flying shell: digs a crater where it strikes the ground and bursts on anything but its shooter.
class Bomb : public Cloneable<Bomb> {
public:
    // 0 cannon shell, 1 bullet.
    int type = 0;
    Ref<SceneObject> explosionPrefab;
    // Nickname and seat of the shooter.
    std::string source;
    int sourceSeat = -1;
    // Layer number of the shooter.
    int team = 0;

    // Seconds a shell that touches nothing lives, and an explosion lasts.
    static constexpr float kLifetime = 5.0f;
    static constexpr float kExplosionLifetime = 2.0f;

    // A shell burst where it stands (after digging its crater, if it struck the ground).
    static inline Event<Bomb*> onBurst;

private:
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    bool IsShooter(const SceneObject& other) const;
    void Boom();

    bool burst_ = false;
};
